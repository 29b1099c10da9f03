/* The C interface of libxmlexchange.so, the measurement exchange library the sender binds by these
   plain names. The types, the registration block and the result codes are the one contract between
   the library and its binder; every function catches everything at the boundary. */
#pragma once
#include <stddef.h>
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Slots of a measurement message: the table handed to PostUzenet holds this many pointers. */
#define XMLEXCHANGE_SLOT_COUNT 352
/* The longest text one slot may carry. */
#define XMLEXCHANGE_SLOT_CHARS 1000
/* The longest login or password the service issues, and the least buffer capacity for either. */
#define XMLEXCHANGE_CREDENTIAL_BYTES 64
#define XMLEXCHANGE_CREDENTIAL_CAPACITY (XMLEXCHANGE_CREDENTIAL_BYTES + 1)

/* Result codes: the thread's last-error code after a failing call. */
#define XMLEXCHANGE_GENERAL_ERROR 0x20000001u
#define XMLEXCHANGE_SEND_ERROR 0x20000002u
#define XMLEXCHANGE_LOGIN_REFUSED 0x20000003u
#define XMLEXCHANGE_SCHEMA_ERROR 0x20000004u
#define XMLEXCHANGE_CONNECT_FAILED 0x20000005u
#define XMLEXCHANGE_SERVER_PROCESSING 0x200001F5u
#define XMLEXCHANGE_INVALID_SESSION 0x200001F6u
#define XMLEXCHANGE_INVALID_USER 0x200001F7u
#define XMLEXCHANGE_INVALID_XML 0x200001F8u
#define XMLEXCHANGE_INVALID_XML_FORMAT 0x200001F9u
#define XMLEXCHANGE_REGISTRATION_FAILED 0x200001FAu
#define XMLEXCHANGE_BAD_VERSION 0x200001FBu
#define XMLEXCHANGE_INVALID_WINDOW 0x200001FCu
#define XMLEXCHANGE_INVALID_URL 0x200001FDu
#define XMLEXCHANGE_INVALID_LOG_FILE 0x200001FEu
#define XMLEXCHANGE_DIAL_UP_ERROR 0x200001FFu
#define XMLEXCHANGE_DLL_MISSING 0x20000200u
#define XMLEXCHANGE_ENTRY_MISSING 0x20000201u
#define XMLEXCHANGE_INVALID_LOCAL_FILE 0x20000202u
#define XMLEXCHANGE_INVALID_MEASUREMENT_ID 0x20000203u
#define XMLEXCHANGE_NOT_INITIALISED 0x20000204u
#define XMLEXCHANGE_REGISTRATION_BUFFER 0x20000205u

/* The registration block: the instrument's eight texts (NUL-terminated Windows-1250), then the two
   buffers the library fills with the issued login and password, each with its capacity in bytes. */
typedef struct XmlExchangeRegistration {
  const char* stationName;
  const char* postalCode;
  const char* settlement;
  const char* street;
  const char* houseNumber;
  const char* maker;
  const char* instrumentVersion;
  const char* serial;
  char* login;
  int32_t loginCapacity;
  char* password;
  int32_t passwordCapacity;
} XmlExchangeRegistration;

#ifdef __cplusplus
static_assert(offsetof(XmlExchangeRegistration, login) == 8 * sizeof(void*), "eight texts first");
static_assert(offsetof(XmlExchangeRegistration, password) == 10 * sizeof(void*), "capacity between buffers");
static_assert(sizeof(XmlExchangeRegistration) == 12 * sizeof(void*), "no tail beyond the last capacity");
#endif

/* A session number, or -1 with the reason in the last-error code. No network work: the service is
   first reached by the call that needs it. Texts may be null (login and password both null: the
   anonymous session); switches are one-byte booleans. */
typedef int32_t XmlExchangeFn_InitLibrary(uint32_t window, const char* url, const char* login, const char* password,
                                          uint8_t logSwitch, const char* logPath, uint8_t lanSwitch,
                                          const char* dialUpName, const char* proxyAddress, int32_t proxyPort,
                                          const char* proxyUser, const char* proxyPassword);
/* Ends the session at the service (best effort) and forgets it; cuts off its transfer in progress. */
typedef void XmlExchangeFn_DestroyLibrary(int32_t session);
/* Posts the message of the slot table (XMLEXCHANGE_SLOT_COUNT pointers to NUL-terminated texts)
   and writes its local copy at localPath once the service has accepted it: nonzero on success. */
typedef uint8_t XmlExchangeFn_PostUzenet(int32_t session, const char* const* slots, int32_t sendMode,
                                         const char* localPath);
/* Registers the block's instrument and writes the issued login and password: nonzero on success. */
typedef uint8_t XmlExchangeFn_Regisztracio(int32_t session, XmlExchangeRegistration* block);
/* The calling thread's last-error code: set by every failing call, kept by a successful one. */
typedef uint32_t XmlExchangeFn_XmlExchangeLastError(void);

#ifdef __cplusplus
}
#endif
