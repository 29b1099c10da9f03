// Fixed-width text fields of the generated records as strings, and back, bounded by the field:
// what the print modules read and write of the records they copy, and their number and date texts.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "FieldText.h"
#include "TdmShared.h"

namespace print {

// The station's one field-text copy under the names the print modules use.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return fieldtext::Text(field);
}

template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text) {
  fieldtext::SetText(field, text);
}

inline std::string Decimal(long long value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// A yyyymmdd date as "yyyy.mm.dd."; empty for 0 and for a value that is no date.
inline std::string DateText(int32_t value) {
  if (TdmShared::IntToDate(value) == TDateTime(0.0)) return {};
  const std::string day = Decimal(value % 100 + 100).substr(1);
  const std::string month = Decimal((value / 100) % 100 + 100).substr(1);
  return Decimal(value / 10000) + "." + month + "." + day + ".";
}

}  // namespace print
