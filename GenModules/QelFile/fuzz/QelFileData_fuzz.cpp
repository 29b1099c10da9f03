// Fuzz target: any bytes as a company-data block. The parser either fills the record or raises
// one of its codes; it never reads outside the block.
#include <cstddef>
#include <cstdint>

#include "QelFile/QelFileData.h"
#include "QelUtils/QelExcept.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QelFile::QelFileData record;
  try {
    record.Init(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  } catch (const QelExceptBase& e) {
    const int code = e.GetCode();
    if (code != 9 && code != 10 && code != 11 && code != 12) __builtin_trap();
  }
  return 0;
}
