// Compressed buffers over zlib. The work array is sized by deflateBound, so any input up to the
// limit fits in one pass, and a stored length is checked against the limit before anything is
// allocated for it, so a damaged blob cannot ask for gigabytes.
#include "QelUtils/plv_z_stub.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace {

// Packs a byte array into a headed zlib stream and unpacks it again, reporting each failure as a
// QelZLibExcept with its own code. Both functions work on local arrays and assign the output
// parameters as their last step, so a failure leaves the caller's variables untouched. RaiseZ
// throws, so whatever a function holds at that point, the zlib state and the arrays, has to be
// released before the call.
const char* const kPlvZStubUnit = "GenModules/QelUtils/plv_z_stub";
const char* const kCompress = "plv_z_stub::compress";
const char* const kUncompress = "plv_z_stub::uncompress";
// Two marker bytes and four length bytes; the zlib stream starts at offset 6.
constexpr size_t kHeaderSize = 6;

// Indexed by code minus 850, so the order is fixed: 853 picks the fourth text. The %1 of 853 and
// 856 stands for the zlib message passed as argument.
const char* const kTexts[] = {
    "Az adat mérete túl nagy!",
    "Kimeneti puffer inicializálási hiba!",
    "Tömörítő inicializálási hiba!",
    "Tömörítési hiba! A tömörítés a követlező hibával ért véget: %1",
    "A kimeneti puffer lezárása sikertelen!",
    "Sérült az állomány!",
    "Kicsomagolási hiba! A kicsomagolás a következő hibával ért véget: %1",
    "A művelet során a következő hibas történt: %1",
};

[[noreturn]] void RaiseZ(int code, const char* function, int line, const StrVector& args = StrVector()) {
  throw QelZLibExcept(code, QelErrPos(kPlvZStubUnit, function, line), args);
}

// zlib leaves msg null when it has nothing to say; the text is then empty.
std::string ZMessage(const z_stream& strm) { return strm.msg != nullptr ? strm.msg : ""; }

}  // namespace

QelZLibExcept::QelZLibExcept(int code, const StrVector& args) : QelExceptBaseArg(code, args) {}

QelZLibExcept::QelZLibExcept(int code, const QelErrPos& pos, const StrVector& args)
    : QelExceptBaseArg(code, pos, args) {}

QelZLibExcept::~QelZLibExcept() = default;

const char* QelZLibExcept::GetText() const {
  if (code_ >= 850 && code_ <= 857) return kTexts[code_ - 850];
  return nullptr;
}

namespace plv_z_stub {

void compress(char*& out, uint32_t& outLen, const char* in, size_t inLen, int level) {
  // Checked first because the casts to zlib's integer types and the four length bytes below rely
  // on a size that fits 32 bits.
  if (inLen > kMaxDataSize) RaiseZ(850, kCompress, __LINE__);

  z_stream strm{};
  if (deflateInit(&strm, level) != Z_OK) RaiseZ(852, kCompress, __LINE__);

  // Depends on the level and state set by deflateInit, so it cannot be asked earlier.
  const uLong bound = deflateBound(&strm, static_cast<uLong>(inLen));
  char* work = new (std::nothrow) char[kHeaderSize + bound];
  if (work == nullptr) {
    deflateEnd(&strm);
    RaiseZ(851, kCompress, __LINE__);
  }
  work[0] = '7';
  work[1] = 'J';
  // Lowest byte first: a length of 1000 (0x3E8) is written as E8 03 00 00.
  for (int i = 0; i < 4; ++i) work[2 + i] = static_cast<char>((inLen >> (8 * i)) & 0xFF);

  strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  strm.avail_in = static_cast<uInt>(inLen);
  strm.next_out = reinterpret_cast<Bytef*>(work + kHeaderSize);
  strm.avail_out = static_cast<uInt>(bound);
  if (deflate(&strm, Z_FINISH) != Z_STREAM_END) {
    const std::string message = ZMessage(strm);
    deflateEnd(&strm);
    delete[] work;
    RaiseZ(853, kCompress, __LINE__, StrVector() << message);
  }
  // Read before deflateEnd gives up the stream; the header counts as part of the length handed
  // back.
  const size_t total = kHeaderSize + strm.total_out;
  if (deflateEnd(&strm) != Z_OK) {
    delete[] work;
    RaiseZ(854, kCompress, __LINE__);
  }

  // The work array has room for the worst case, so the caller gets a copy cut to the real length.
  char* result = new (std::nothrow) char[total];
  if (result == nullptr) {
    delete[] work;
    RaiseZ(851, kCompress, __LINE__);
  }
  std::memcpy(result, work, total);
  delete[] work;
  out = result;
  outLen = static_cast<uint32_t>(total);
}

void uncompress(char*& out, uint32_t& outLen, const char* in, size_t inLen) {
  // The size is tested before the marker, so a shorter input is never read past its end.
  if (in == nullptr || inLen < kHeaderSize || in[0] != '7' || in[1] != 'J') RaiseZ(855, kUncompress, __LINE__);

  // Read as unsigned, or a byte from 0x80 up would be sign-extended and spoil the length.
  const auto* head = reinterpret_cast<const unsigned char*>(in);
  const uint32_t length =
      uint32_t(head[2]) | uint32_t(head[3]) << 8 | uint32_t(head[4]) << 16 | uint32_t(head[5]) << 24;
  // No buffer of ours holds more; refuse before the length reaches the allocator.
  if (length > kMaxDataSize) RaiseZ(850, kUncompress, __LINE__);

  // A length of 0 still gives a non-null array, which the caller has to release as well.
  char* result = new (std::nothrow) char[length];
  if (result == nullptr) RaiseZ(851, kUncompress, __LINE__);

  z_stream strm{};
  if (inflateInit(&strm) != Z_OK) {
    delete[] result;
    RaiseZ(852, kUncompress, __LINE__);
  }
  strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in + kHeaderSize));
  strm.avail_in = static_cast<uInt>(std::min<size_t>(inLen - kHeaderSize, UINT_MAX));
  strm.next_out = reinterpret_cast<Bytef*>(result);
  // A stream that holds more than its header states runs out of room before its end and is refused
  // with 856.
  strm.avail_out = length;
  if (inflate(&strm, Z_FINISH) != Z_STREAM_END) {
    const std::string message = ZMessage(strm);
    inflateEnd(&strm);
    delete[] result;
    RaiseZ(856, kUncompress, __LINE__, StrVector() << message);
  }
  // The count actually unpacked, which becomes outLen in place of the header's figure.
  const uint32_t written = static_cast<uint32_t>(strm.total_out);
  if (inflateEnd(&strm) != Z_OK) {
    delete[] result;
    RaiseZ(854, kUncompress, __LINE__);
  }
  out = result;
  outLen = written;
}

}  // namespace plv_z_stub
