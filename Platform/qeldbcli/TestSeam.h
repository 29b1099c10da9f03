// A write transaction around several calls of one connection, for the benchmark until the
// exported transaction calls exist. Not exported from the library.
#pragma once

#include <cstdint>

namespace qeldb::seam {

int32_t BeginWrite(int32_t connection);
int32_t EndWrite(int32_t connection, bool commit);

}  // namespace qeldb::seam
