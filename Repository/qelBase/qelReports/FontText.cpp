/*
 * Turns a description such as "Courier New,9,fsBold:fsItalic,clRed" into changes on an existing
 * report::Font. FontFromText cuts the text at commas and applies the pieces by position, and the
 * style piece is cut again at colons by the same splitter. A colour is first looked up in the name
 * table and only then read as a number. The helpers pass views into the caller's string, so that
 * string has to stay alive and unchanged while the pieces are in use.
 */
#include "QelReports/FontText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Vcl/Exceptions.h"

namespace {

// The result has one item more than there are separators, so it is never empty: "" gives one empty
// item and ",,fsBold" gives "", "" and "fsBold".
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  for (size_t from = 0;;) {
    const size_t cut = text.find(separator, from);
    items.push_back(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
    if (cut == std::string_view::npos) return items;
    from = cut + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Some character other than a blank exists here, so the second search cannot fail. For " $FF"
  // followed by a tab, first is 1 and last is 3, which gives substr(1, 3).
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Folds A to Z only and ignores the locale. The length test comes first because the loop indexes b
// by the size of a.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A whole number as the VCL reads one: decimal with an optional sign, or "$"/"0x" hexadecimal.
bool ReadInteger(std::string_view text, int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // The whole text has to be used up: "12x" stops at the x and is refused, as is a number too
  // large for 64 bits. The output value is written only on success.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = negative ? -v : v;
  return true;
}

// The red channel is the low byte, so clRed is 0x0000FF and clBlue 0xFF0000. Two names may share a
// value, as the table is searched by name only.
struct NamedColor {
  const char* name;
  report::Color color;
};

// The VCL's standard colour names.
constexpr NamedColor kColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},       {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},  {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0}, {"clNone", report::clNone}, {"clDefault", 0x20000000},
};

}  // namespace

void FontFromText(const std::string& description, report::Font& font) {
  // Empty pieces count: ",,fsBold" is two empty pieces and a style.
  const std::vector<std::string_view> items = SplitAt(description, ',');
  // An index past the end reads as an empty piece, so a short description behaves like one padded
  // with commas.
  const auto item = [&](size_t i) { return i < items.size() ? items[i] : std::string_view(); };

  if (const std::string_view name = item(0); !name.empty()) font.name = std::string(name);

  if (const std::string_view size = item(1); !size.empty()) {
    // The piece's leading whole number; a piece without one leaves the size, as a face of 0
    // points cannot print.
    std::string_view digits = size.substr(std::min(size.size(), size.find_first_not_of(' ')));
    // Reading stops at the first character that is not a digit, so " 9pt" gives 9. A number too
    // large for int sets ec and leaves the size alone.
    int points = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), points);
    if (ec == std::errc() && points > 0) font.size = points;
  }

  if (!item(2).empty()) {
    // Clearing first makes the piece replace the styles instead of adding to them: ",,fsItalic" on
    // a bold font leaves italic alone, and ",,x" leaves none.
    font.bold = font.italic = font.underline = font.strikeOut = false;
    for (const std::string_view style : SplitAt(item(2), ':')) {
      if (style == "fsBold")
        font.bold = true;
      else if (style == "fsItalic")
        font.italic = true;
      else if (style == "fsUnderline")
        font.underline = true;
      else if (style == "fsStrikeOut")
        font.strikeOut = true;
    }
  }

  // The colour has to stay the last piece handled, because a matching name returns from the whole
  // function and a bad one raises.
  if (const std::string_view color = item(3); !color.empty()) {
    for (const NamedColor& named : kColors) {
      if (EqualNoCase(color, named.name)) {
        font.color = named.color;
        return;
      }
    }
    int64_t value = 0;
    // The number must fit 32 signed bits: $00FF0000 passes, while $FFFFFFFF is 4294967295, above
    // 2147483647, and raises. The error quotes the piece untrimmed.
    if (!ReadInteger(Trimmed(color), value) || value < INT32_MIN || value > INT32_MAX)
      throw vcl::EConvertError::NotAnInteger(std::string(color));
    font.color = static_cast<report::Color>(static_cast<int32_t>(value));
  }
}
