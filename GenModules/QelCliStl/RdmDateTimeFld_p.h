// The server clock as the bound date fields read it: seconds since 1970 (UTC) of a connection.
#pragma once

#include <cstdint>

#include "DbDesc_p.h"

namespace dbdesc {

// 10038 "pfGetServerTime" when the library lacks the function, the library's code when it fails;
// both raised at the caller's unit and function.
inline uint32_t ServerSeconds(int32_t connection, const char* unit, const char* function, int line) {
  const auto getTime = Lib().pfGetServerTime;
  if (getTime == nullptr)
    throw DbDescError(kMissingFunction, QelErrPos(unit, function, line), StrVector("pfGetServerTime"));
  uint32_t seconds = 0;
  const int rc = getTime(connection, &seconds);
  if (rc != 0) throw DbDescError(rc, QelErrPos(unit, function, line), StrVector());
  return seconds;
}

}  // namespace dbdesc
