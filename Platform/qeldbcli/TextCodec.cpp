// Tables built once from the code page of Platform/Win. Comparison walks the common prefix as
// bytes and decodes only from the last character start before the difference, so ASCII keys
// cost a memcmp.
#include "TextCodec.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "Win/CodePage.h"

namespace qeldb {

namespace {

constexpr char32_t kMaxMapped = 0x2122;  // the highest code point of the code page (TRADE MARK SIGN)

struct Tables {
  std::array<std::array<char, 4>, 256> utf8{};    // [0] = length, then the bytes
  std::array<uint16_t, kMaxMapped + 1> byteOf{};  // 0xFFFF: no byte

  Tables() {
    byteOf.fill(0xFFFF);
    for (int b = 0; b < 256; ++b) {
      const auto u = win1250::ToUnicode(static_cast<unsigned char>(b));
      const char32_t c = u ? *u : static_cast<char32_t>(b);
      byteOf[c] = static_cast<uint16_t>(b);
      auto& e = utf8[static_cast<size_t>(b)];
      if (c < 0x80) {
        e = {1, static_cast<char>(c), 0, 0};
      } else if (c < 0x800) {
        e = {2, static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0};
      } else {
        e = {3, static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
      }
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

// Decodes one character at p (end excluded); a broken sequence yields its first byte marked
// with bit 31 and length 1, so every input still has a definite order.
char32_t Decode(const unsigned char* p, const unsigned char* end, size_t& len) {
  const unsigned c = p[0];
  size_t need = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (need == 0 || static_cast<size_t>(end - p) < need) {
    len = 1;
    return 0x80000000u | c;
  }
  char32_t v = need == 1 ? c : need == 2 ? (c & 0x1F) : need == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t i = 1; i < need; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      len = 1;
      return 0x80000000u | c;
    }
    v = (v << 6) | (p[i] & 0x3F);
  }
  len = need;
  return v;
}

// Rank of a character in the Windows-1250 order; characters without a byte come after all.
uint64_t Rank(char32_t c) {
  if (c <= kMaxMapped) {
    const uint16_t b = T().byteOf[c];
    if (b != 0xFFFF) return b;
  }
  return 0x100u + static_cast<uint64_t>(c);
}

// How many bytes from p on are ASCII (at most n), a word at a time.
size_t AsciiRun(const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if ((w & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace

void AppendUtf8(std::string& out, const char* bytes, size_t n) {
  const Tables& t = T();
  size_t i = 0;
  while (i < n) {
    // Keys and most texts are ASCII, which is its own UTF-8: a run goes over at once.
    const size_t run = AsciiRun(reinterpret_cast<const unsigned char*>(bytes) + i, n - i);
    out.append(bytes + i, run);
    i += run;
    if (i == n) break;
    const auto& e = t.utf8[static_cast<unsigned char>(bytes[i++])];
    out.append(e.data() + 1, static_cast<size_t>(e[0]));
  }
}

size_t ToCp1250(const char* utf8, size_t n, char* out, size_t capacity) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const auto* end = p + n;
  size_t written = 0;
  while (p < end && written < capacity) {
    const size_t room = capacity - written, left = static_cast<size_t>(end - p);
    const size_t run = AsciiRun(p, room < left ? room : left);
    std::memcpy(out + written, p, run);
    written += run;
    p += run;
    if (p == end || written == capacity) break;
    size_t len = 1;
    const char32_t c = Decode(p, end, len);
    p += len;
    const uint64_t r = Rank(c);
    out[written++] = r < 0x100 ? static_cast<char>(r) : '?';
  }
  return written;
}

std::string Cp1250Of(const char* utf8, size_t n) {
  if (utf8 == nullptr) return {};
  std::string out(n, '\0');
  out.resize(ToCp1250(utf8, n, out.data(), n));
  return out;
}

// The order is that of the texts' characters by rank, read from the start (a broken sequence is
// a character of its own, its one byte), then of the raw bytes: the pair is a function of the
// text alone, so the order is total on any bytes, also on UTF-8 written by outside tools.
int CompareCp1250(const void* a, int na, const void* b, int nb) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const size_t la = na > 0 ? static_cast<size_t>(na) : 0, lb = nb > 0 ? static_cast<size_t>(nb) : 0;
  const size_t common = la < lb ? la : lb;
  // Keys share long prefixes (ids padded with zeros): the equal part is skipped a word at a time.
  size_t i = 0;
  while (i + 8 <= common) {
    uint64_t wa, wb;
    std::memcpy(&wa, pa + i, 8);
    std::memcpy(&wb, pb + i, 8);
    if (wa != wb) break;
    i += 8;
  }
  while (i < common && pa[i] == pb[i]) ++i;
  if (i == la && i == lb) return 0;
  // An ASCII byte is never part of another character, so where both differ in one the order is
  // theirs.
  if (i < common && pa[i] < 0x80 && pb[i] < 0x80) return pa[i] < pb[i] ? -1 : 1;
  // A byte after an ASCII byte always starts a character, and the characters before it are the
  // same in both texts: decoding starts there.
  size_t start = i;
  while (start > 0 && pa[start - 1] >= 0x80) --start;
  // One text ends where a character of the other starts: the shorter comes first.
  if (start == i && (i == la || i == lb)) return i == la ? -1 : 1;
  size_t ia = start, ib = start;
  while (ia < la && ib < lb) {
    size_t ca = 0, cb = 0;
    const uint64_t ra = Rank(Decode(pa + ia, pa + la, ca));
    const uint64_t rb = Rank(Decode(pb + ib, pb + lb, cb));
    if (ra != rb) return ra < rb ? -1 : 1;
    ia += ca;
    ib += cb;
  }
  if (ia < la) return 1;
  if (ib < lb) return -1;
  // Equal characters written differently (overlong forms): the bytes decide.
  const int byBytes = std::memcmp(pa + start, pb + start, common - start);
  return byBytes != 0 ? (byBytes < 0 ? -1 : 1) : la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace qeldb
