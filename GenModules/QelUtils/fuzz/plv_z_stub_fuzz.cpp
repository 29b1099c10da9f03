// Fuzz target: a compressed buffer as a file blob brings it ("7J", length, zlib stream), then the
// values of a packed record read from what it held. Compressing the result must give it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QelUtils/QelBufEx.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/plv_z_stub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* in = reinterpret_cast<const char*>(data);
  char* plain = nullptr;
  uint32_t plainLen = 0;
  try {
    plv_z_stub::uncompress(plain, plainLen, in, size);
  } catch (const QelExceptBase&) {
    plain = nullptr;
  }
  // The packed values of a record, read from the plain bytes or else from the input itself.
  const char* bytes = plain ? plain : in;
  const size_t n = plain ? plainLen : size;
  QelBufEx buffer(bytes, n);
  QelBuf::Cursor cursor(buffer);
  try {
    for (int i = 0; i < 64; ++i) {
      int32_t number = 0;
      std::string text;
      if (!buffer.GetNextAs(cursor, number, false) || !buffer.GetNextAs(cursor, text, i % 2 == 0)) break;
    }
  } catch (const QelExceptBase&) {
  }
  if (plain) {
    char* again = nullptr;
    uint32_t againLen = 0;
    plv_z_stub::compress(again, againLen, plain, plainLen, 6);
    char* back = nullptr;
    uint32_t backLen = 0;
    plv_z_stub::uncompress(back, backLen, again, againLen);
    if (backLen != plainLen || std::memcmp(back, plain, plainLen) != 0) std::abort();
    delete[] again;
    delete[] back;
    delete[] plain;
  }
  return 0;
}
