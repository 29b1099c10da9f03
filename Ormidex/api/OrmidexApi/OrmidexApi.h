/* The C interface of libormidex.so, the instrument GUI library: the type of each KVQ_ export,
   the host callbacks, the result codes and frame types, and the table of export numbers. The one
   contract the library and every host (station, host program, tests) include; C types only. */
#pragma once
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the exports (a library exception returns its own code, -1 for a message). */
enum {
  KVQ_OK = 0,
  KVQ_FAILED = 1,
  KVQ_FIELD_FAILED = 10002,
  KVQ_LOGIN_REFUSED = 10015,
  KVQ_NO_MEMORY = 10016,
  KVQ_NO_CONNECTION = 20000,
  KVQ_NO_CERTIFICATE_FRAME = 20003,
  KVQ_XML_INIT_FAILED = 20005,
  KVQ_XML_SEND_FAILED = 20006,
  KVQ_MISSING_VALUE = 20009,
  KVQ_NO_ISSUE_FRAME = 20010,
  KVQ_KEPT_OPEN = 40000
};

/* Frame types; the exports compare them as unsigned, so -1 and every value above 10 mean none. */
typedef uint32_t KvqFrameType;
enum {
  KVQ_FRAME_MUSZERTAN = 0,
  KVQ_FRAME_CLIENT = 1,
  KVQ_FRAME_CAR = 2,
  KVQ_FRAME_KDB = 3,
  KVQ_FRAME_IGLAP_KIADAS = 4,
  KVQ_FRAME_IGLAP_POT = 5,
  KVQ_FRAME_PLAKETT_POT = 6,
  KVQ_FRAME_ELSO_FORG = 7,
  KVQ_FRAME_TWO_STROKE = 8,
  KVQ_FRAME_DATABASE = 9,
  KVQ_FRAME_MUSZEREK = 10,
  KVQ_FRAME_COUNT = 11
};

/* Host callbacks; userData is the host's cookie, handed back unchanged. */
typedef int32_t (*KvqSaveCallback)(const char* certificateId, void* userData);
typedef int32_t (*KvqMeasureCallback)(const char* meresId, void* userData);
typedef void (*KvqFrameClosedCallback)(void);

/* The exports. Handles and frame types are 32-bit numbers (window handles of the kit's table, or
   for parentWindow the id of an X window of the host's display). */
typedef int32_t KvqFn_KVQ_Init(int32_t applicationHandle, int32_t parentWindow, KvqFrameType frameType);
typedef int32_t KvqFn_KVQ_ShowFrame(KvqFrameType frameType);
typedef int32_t KvqFn_KVQ_HideFrame(KvqFrameType frameType);
typedef void KvqFn_KVQ_ResizeFrame(int32_t left, int32_t top, int32_t width, int32_t height);
typedef int32_t KvqFn_KVQ_DeInit(void);
typedef int32_t KvqFn_KVQ_ConnectToConnection(int32_t connection);
typedef int32_t KvqFn_KVQ_InitConnection(const char* clientName, const char* userName, const char* password,
                                         int32_t interactive);
typedef int32_t KvqFn_KVQ_CloseConnection(void);
typedef int32_t KvqFn_KVQ_NoxFree(void* buffer);
typedef int32_t KvqFn_KVQ_TanPrint(int32_t searchKind);
typedef int32_t KvqFn_KVQ_LambdaPrint(int32_t searchKind);
typedef int32_t KvqFn_KVQ_GetTanusitvanyField(int32_t reserved, const char* fieldName, char** value);
typedef int32_t KvqFn_KVQ_SetTanusitvanyField(const char* recordId, const char* fieldName, const char* value);
typedef void KvqFn_KVQ_SetMuszerTanusPrintCallbackFn(KvqSaveCallback callback, void* userData);
typedef void KvqFn_KVQ_SetMuszerCallbackFn(KvqMeasureCallback callback, void* userData);
typedef int32_t KvqFn_KVQ_GetNextMeresId(int32_t* measurementId);
typedef int32_t KvqFn_KVQ_Dump(char** text);
typedef int32_t KvqFn_KVQ_InitXML(const char* url, int32_t logFileNeeded, const char* logPath, int32_t lanConnection,
                                  const char* rasConnectionName, const char* proxyAddress, int32_t proxyPort,
                                  const char* proxyUser, const char* proxyPassword, const char* baseXmlPath);
typedef const char* KvqFn_KVQ_GetErrorText(void);
typedef int32_t KvqFn_KVQ_SendXMLData(uint32_t measurementId, int32_t postMode, int32_t reserved);
typedef int32_t KvqFn_KVQ_SendAllXML(void);
typedef int32_t KvqFn_KVQ_SetHashMark(const char* fieldName, int32_t marked);
typedef int32_t KvqFn_KVQ_AlignToClient(KvqFrameType frameType, int32_t alignToClient);
typedef int32_t KvqFn_KVQ_SetKey(const char* token);
typedef int32_t KvqFn_KVQ_SetSubWin(int32_t subWindow);
typedef int32_t KvqFn_KVQ_SetGepjmID(const char* vehicleId);
typedef void KvqFn_KVQ_SetFrameClosedCallbackFn(KvqFrameClosedCallback callback);
typedef int32_t KvqFn_KVQ_SetFrameParam(int32_t frameType, int32_t kind, const char* value);
typedef void KvqFn_KVQ_SetMuszerTanusSaveCallbackFn(KvqSaveCallback callback, void* userData);
typedef int32_t KvqFn_KVQ_GetMuszerek(char** list, int32_t* size);

/* X(number, name): every export by its number, in order. The type of each is KvqFn_<name>. */
#define KVQ_EXPORTS(X)                     \
  X(1, KVQ_Init)                           \
  X(2, KVQ_ShowFrame)                      \
  X(3, KVQ_HideFrame)                      \
  X(4, KVQ_ResizeFrame)                    \
  X(5, KVQ_DeInit)                         \
  X(6, KVQ_ConnectToConnection)            \
  X(7, KVQ_InitConnection)                 \
  X(8, KVQ_CloseConnection)                \
  X(9, KVQ_NoxFree)                        \
  X(10, KVQ_TanPrint)                      \
  X(11, KVQ_LambdaPrint)                   \
  X(12, KVQ_GetTanusitvanyField)           \
  X(13, KVQ_SetTanusitvanyField)           \
  X(14, KVQ_SetMuszerTanusPrintCallbackFn) \
  X(15, KVQ_SetMuszerCallbackFn)           \
  X(16, KVQ_GetNextMeresId)                \
  X(17, KVQ_Dump)                          \
  X(18, KVQ_InitXML)                       \
  X(19, KVQ_GetErrorText)                  \
  X(20, KVQ_SendXMLData)                   \
  X(21, KVQ_SendAllXML)                    \
  X(22, KVQ_SetHashMark)                   \
  X(23, KVQ_AlignToClient)                 \
  X(24, KVQ_SetKey)                        \
  X(25, KVQ_SetSubWin)                     \
  X(26, KVQ_SetGepjmID)                    \
  X(27, KVQ_SetFrameClosedCallbackFn)      \
  X(28, KVQ_SetFrameParam)                 \
  X(29, KVQ_SetMuszerTanusSaveCallbackFn)  \
  X(30, KVQ_GetMuszerek)

#define KVQ_EXPORT_COUNT 30

#ifdef __cplusplus
}

namespace kvq {

struct ExportEntry {
  int number;
  const char* name;
};

#define KVQ_EXPORT_ENTRY(number, name) ExportEntry{number, #name},
inline constexpr ExportEntry kExports[] = {KVQ_EXPORTS(KVQ_EXPORT_ENTRY)};
#undef KVQ_EXPORT_ENTRY

namespace detail {
constexpr bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}
constexpr bool TableIsSound() {
  constexpr int n = sizeof(kExports) / sizeof(kExports[0]);
  if (n != KVQ_EXPORT_COUNT) return false;
  for (int i = 0; i < n; ++i) {
    if (kExports[i].number != i + 1) return false;
    for (int j = 0; j < i; ++j)
      if (SameName(kExports[i].name, kExports[j].name)) return false;
  }
  return true;
}
}  // namespace detail

static_assert(detail::TableIsSound(), "export numbers run 1..30 in order and every name is distinct");

}  // namespace kvq
#endif
