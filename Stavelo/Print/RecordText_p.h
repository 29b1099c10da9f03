// Fixed-width text fields of the generated records as strings, and back, bounded by the field:
// what the print modules read and write of the records they copy, and their number and date texts.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "TdmShared.h"

namespace print {

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Cut at the field's width less its terminator; the tail is zeroed.
template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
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
