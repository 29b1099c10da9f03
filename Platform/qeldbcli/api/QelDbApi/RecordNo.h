// How the library and the client layer number a database's tables: by their position in its
// dictionary, from a fixed base, so the first table is 10000.
#pragma once

#include <cstdint>

namespace qeldbapi {

inline constexpr int32_t kFirstRecordNo = 10000;

}  // namespace qeldbapi
