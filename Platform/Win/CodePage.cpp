// One table of the upper half of Windows-1250; the lower half is ASCII. The reverse direction
// is a sorted copy of the same table, searched by bisection.
#include "Win/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace win1250 {
namespace {

// Unicode of bytes 0x80..0xFF; 0 marks a byte without a character.
constexpr std::array<char16_t, 128> kUpper = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// One character above ASCII with its byte; BuildReverse orders these by code, the key that
// FromUnicode bisects on.
struct Reverse {
  char16_t code;
  unsigned char byte;
};

// The size 123 is the 128 places of kUpper less its five zeros, and the two must change together.
// One more mapped byte would write past the array, which stops the build because this runs as a
// constant expression; one fewer would leave an empty entry sorted to the front.
constexpr std::array<Reverse, 123> BuildReverse() {
  std::array<Reverse, 123> out{};
  size_t n = 0;
  for (size_t i = 0; i < kUpper.size(); ++i)
    if (kUpper[i] != 0) out[n++] = {kUpper[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(out.begin(), out.end(), [](Reverse a, Reverse b) { return a.code < b.code; });
  return out;
}

constexpr auto kReverse = BuildReverse();

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point of at most 0x10FFFF. U+0151 takes the two-byte branch: 0x151 >> 6 is 5,
// giving C5, and 0x151 & 0x3F is 0x11, giving 91.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at pos; advances pos. Returns nothing for a malformed sequence
// (pos then moves past its first byte).
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& pos) {
  // The caller guarantees pos < s.size().
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra;
  char32_t c;
  // The smallest value that needs this many bytes. The check after decoding uses it to refuse
  // overlong forms: C0 80 decodes to 0, which is below 0x80.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return std::nullopt;
  }
  // pos + extra is the index of the last byte needed, so a sequence cut off by the end of the text
  // is refused before it is read.
  if (pos + extra >= s.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return c;
}

// next must move pos forward even when it returns nothing, or the loop would not end. Malformed
// input is skipped unit by unit: under QuestionMark a cut-off E2 82 gives two question marks,
// while a whole character without a byte gives one.
template <typename Decode>
std::string FromUnicodeText(size_t size, Decode&& next, OnUnmapped rule, const char* what) {
  std::string out;
  out.reserve(size);
  size_t pos = 0;
  while (pos < size) {
    // Kept because next moves pos before an error can be raised; it counts input units, which for
    // FromUtf16 are char16_t.
    const size_t at = pos;
    const std::optional<char32_t> c = next(pos);
    const std::optional<unsigned char> b = c ? FromUnicode(*c) : std::nullopt;
    if (b) {
      out += static_cast<char>(*b);
    } else if (rule == OnUnmapped::QuestionMark) {
      out += '?';
    } else {
      throw CodePageError(c ? "character has no Windows-1250 form" : what, at);
    }
  }
  return out;
}

}  // namespace

std::optional<char32_t> ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  const char16_t c = kUpper[byte - 0x80];
  if (c == 0) return std::nullopt;
  return c;
}

std::optional<unsigned char> FromUnicode(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  // The table holds 16-bit codes, so nothing above them can be found.
  if (ch > 0xFFFF) return std::nullopt;
  const auto it =
      std::lower_bound(kReverse.begin(), kReverse.end(), ch, [](Reverse r, char32_t c) { return r.code < c; });
  // The bisection stops at the first code not below ch, which may be a neighbour, hence the
  // comparison.
  if (it == kReverse.end() || it->code != ch) return std::nullopt;
  return it->byte;
}

std::string ToUtf8(std::string_view text, OnUnmapped rule) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = ToUnicode(static_cast<unsigned char>(text[i]));
    if (!c && rule == OnUnmapped::Refuse) throw CodePageError("byte has no character in Windows-1250", i);
    AppendUtf8(out, c.value_or(kReplacement));
  }
  return out;
}

std::u16string ToUtf16(std::string_view text, OnUnmapped rule) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = ToUnicode(static_cast<unsigned char>(text[i]));
    if (!c && rule == OnUnmapped::Refuse) throw CodePageError("byte has no character in Windows-1250", i);
    // Table characters and U+FFFD fit one unit, so the result has as many units as text has bytes.
    out += static_cast<char16_t>(c.value_or(kReplacement));
  }
  return out;
}

std::string FromUtf8(std::string_view utf8, OnUnmapped rule) {
  return FromUnicodeText(
      utf8.size(), [&](size_t& pos) { return DecodeUtf8(utf8, pos); }, rule, "malformed UTF-8");
}

std::string FromUtf16(std::u16string_view utf16, OnUnmapped rule) {
  return FromUnicodeText(
      utf16.size(),
      [&](size_t& pos) -> std::optional<char32_t> {
        const char16_t u = utf16[pos++];
        if (u < 0xD800 || u > 0xDFFF) return u;
        // A high half needs a low half right behind it: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A lone half uses up one unit, and decoding resumes at the next.
        if (u <= 0xDBFF && pos < utf16.size() && utf16[pos] >= 0xDC00 && utf16[pos] <= 0xDFFF)
          return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[pos++] - 0xDC00);
        return std::nullopt;
      },
      rule, "malformed UTF-16");
}

}  // namespace win1250
