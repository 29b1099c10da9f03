// The certificate number of frames 0 and 8.
#include "CertificateNumber.h"

#include <cstdint>

#include "QelMuszMap.h"
#include "QelUtils/QelExcept.h"

namespace measureframe {

// Takes the map's next certificate number and stores it as SORSZAM. A failed take returns false
// with a text for the user, while a failed store throws, because by then the counter call has
// already succeeded.
bool TakeCertificateNumber(QelMuszMap& map, const char* unit, const char* position, std::string& reason) {
  std::string number;
  int32_t counter = 0;
  const int rc = map.TakeNextCertificateNumber(&number, &counter);
  // This code gets its own wording; other nonzero codes use QelExceptBase's text.
  if (rc == 10002) {
    reason = "A tanúsítvány sorszáma nem adható ki, mert hiányzik a telephely partner adata!";
    return false;
  }
  if (rc != 0) {
    reason = QelExceptBase(rc).what();
    return false;
  }
  std::string err;
  if (!map.SetValue("SORSZAM", number, &err))
    throw QelExceptBaseArg(err.c_str(), QelErrPos(unit, position, __LINE__), StrVector());
  return true;
}

}  // namespace measureframe
