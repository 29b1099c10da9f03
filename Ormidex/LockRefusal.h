// The text that refuses a record another workplace holds, naming the holder, as every frame of
// the library words it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "QelCliStl/RdmTable.h"

namespace kvq {

// `format` with the holder of lock `number` of `locks` for its %s, cut to the 511 characters of the
// system's buffer. `name` is the holder already known, kept where the table names none; a number
// of -1 (no record) is not asked about.
inline std::string LockRefusal(RdmTable& locks, int32_t number, const char* format, std::string name = {}) {
  if (number != -1) locks.WhoMadeLock(number, name);
  char text[512];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

}  // namespace kvq
