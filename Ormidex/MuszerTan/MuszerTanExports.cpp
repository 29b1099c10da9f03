// The exports a measuring program reads and writes the certificate on frame 0 with, and the
// register of usable instruments. Every check comes before any work; every text handed out is
// freed with KVQ_NoxFree.
#include <cstring>
#include <ctime>
#include <string>

#include "Ormidex/KvqBuffers.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/KvqGuard.h"
#include "Ormidex/KvqProcess.h"
#include "QelMuszMap.h"
#include "frm_MuszerTan.h"

namespace {

// Field names are stored in 80 characters; a longer name is no field of any map.
constexpr size_t kMaxFieldName = 80;

// The scan stops after 81 characters, so a text without a terminator is read no further than that.
// 80 characters pass and 81 are refused, and a refusal leaves name as it was.
bool FieldName(const char* text, std::string& name) {
  const size_t length = strnlen(text, kMaxFieldName + 1);
  if (length > kMaxFieldName) return false;
  name.assign(text, length);
  return true;
}

// Null while there is no frame. The exports test frmMuszerTan before they call this and use the
// result directly, so a new export must make the same test first.
QelMuszMap* FrameMap() {
  TfrmMuszerTan* frame = MuszerTanFrame();
  return frame != nullptr ? frame->GetMuszMap() : nullptr;
}

constexpr const char* kRegisterReadFailed = "A műszerek adatainak betöltése nem sikerült!";

// The register's dates carry no time of day: a date is valid only after today.
bool StillValid(const std::string& date, const std::string& now) { return date.compare(now) >= 0; }

// Year first and zero-padded, so comparing texts compares times. At "2024.05.10. 08:30:00" the
// date "2024.05.10." is a mere prefix and therefore smaller, so it has expired, while
// "2024.05.11." is greater and still valid.
std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d. %H:%M:%S", &local);
  return text;
}

}  // namespace

// The first parameter is ignored. The thread is checked before the globals are looked at, and
// *value is written only once the map has found the field, so after an earlier failure the
// caller's pointer is unchanged.
KVQ_EXPORT int32_t KVQ_GetTanusitvanyField(int32_t, const char* fieldName, char** value) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  if (frmMuszerTan == nullptr) return KVQ_FIELD_FAILED;
  if (fieldName == nullptr || value == nullptr) return KVQ_MISSING_VALUE;
  return kvq::Guarded([&]() -> int32_t {
    std::string name;
    std::string text;
    if (!FieldName(fieldName, name) || !FrameMap()->GetValue(name, &text)) return KVQ_FIELD_FAILED;
    *value = kvq::HandOut(text);
    return *value != nullptr ? KVQ_OK : KVQ_NO_MEMORY;
  });
}

KVQ_EXPORT int32_t KVQ_SetTanusitvanyField(const char* recordId, const char* fieldName, const char* value) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  if (frmMuszerTan == nullptr) return KVQ_FIELD_FAILED;
  if (recordId == nullptr || fieldName == nullptr || value == nullptr) return KVQ_MISSING_VALUE;
  return kvq::Guarded([&]() -> int32_t {
    std::string name;
    if (!FieldName(fieldName, name)) return KVQ_FIELD_FAILED;
    // The map stores only into its own open test: any other identifier is refused there.
    std::string err;
    // A value longer than kMaxHandedText is cut to that length, not refused.
    const int rc =
        FrameMap()->StoreValue(recordId, name, std::string(value, strnlen(value, kvq::kMaxHandedText)), &err);
    if (rc == 0) return KVQ_OK;
    // The last error is replaced only when the map gave a reason; a name that is too long returns
    // above without touching it.
    if (!err.empty()) kvq::SetLastError(err.c_str());
    return KVQ_FIELD_FAILED;
  });
}

KVQ_EXPORT int32_t KVQ_GetNextMeresId(int32_t* measurementId) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  if (frmMuszerTan == nullptr) return KVQ_NO_CERTIFICATE_FRAME;
  if (measurementId == nullptr) return KVQ_MISSING_VALUE;
  return kvq::Guarded([&]() -> int32_t {
    // The host knows "none" by the identifier 0 alone.
    long id = 0;
    std::string err;
    // A failed lookup also counts as "none": the error text is dropped and the call still answers
    // KVQ_OK.
    if (!FrameMap()->GetSubjMeresId(&id, &err)) id = 0;
    *measurementId = static_cast<int32_t>(id);
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_Dump(char** text) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  if (frmMuszerTan == nullptr) return KVQ_FIELD_FAILED;
  if (text == nullptr) return KVQ_MISSING_VALUE;
  return kvq::Guarded([&]() -> int32_t {
    *text = nullptr;
    const std::string dump = FrameMap()->DumpMap();
    // An empty map is a success with a null text, so the caller has to test the pointer as well as
    // the code.
    if (dump.empty()) return KVQ_OK;
    *text = kvq::HandOut(dump);
    return *text != nullptr ? KVQ_OK : KVQ_NO_MEMORY;
  });
}

KVQ_EXPORT int32_t KVQ_SetHashMark(const char* fieldName, int32_t marked) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  if (frmMuszerTan == nullptr) return KVQ_FIELD_FAILED;
  if (fieldName == nullptr) return KVQ_MISSING_VALUE;
  return kvq::Guarded([&]() -> int32_t {
    std::string name;
    if (!FieldName(fieldName, name)) return KVQ_FIELD_FAILED;
    // Only the low byte of the flag counts: 0x101 sets the mark, 0x100 clears it.
    return FrameMap()->SetHashMark(name, (marked & 0xff) != 0) ? KVQ_OK : KVQ_FIELD_FAILED;
  });
}

// Needs a connection but no certificate frame. The pointers are tested before the connection here,
// so that *list is already null when a later step fails; *size is written only on success.
KVQ_EXPORT int32_t KVQ_GetMuszerek(char** list, int32_t* size) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (list == nullptr || size == nullptr) return KVQ_MISSING_VALUE;
  *list = nullptr;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  return kvq::Guarded([&]() -> int32_t {
    // A map of its own, filled from the register, so the open test in the frame's map is not
    // involved.
    QelMuszMap map;
    map.Init(gConnection);
    QelTanusBase::InstrumentTable instruments;
    // A register read only in part would offer the program a wrong list.
    if (const int rc = map.LoadInstruments(instruments); rc != 0) {
      kvq::SetLastError(kRegisterReadFailed);
      return rc;
    }
    std::string text;
    for (auto& [serial, fields] : instruments) {
      // Indexing adds an empty text for a column that is absent, so an instrument without the flag
      // or without either date is left out.
      if (fields["MUS_AKTIV"] != "1") continue;
      const std::string now = LocalNow();
      if (!StillValid(fields["MUS_HITELERV"], now) || !StillValid(fields["MUS_KALIB_VEG"], now)) continue;
      text += fields["MUS_GYARISZ"] + "\t" + fields["MUS_KALIB_VEG"] + "\t" + fields["MUS_HITELERV"] + "\r\n";
    }
    // Both results are set only after the copy succeeded. The size includes the terminating zero:
    // with no usable instrument it is 1.
    char* copy = kvq::HandOut(text);
    if (copy == nullptr) return KVQ_NO_MEMORY;
    *list = copy;
    *size = static_cast<int32_t>(text.size() + 1);
    return KVQ_OK;
  });
}
