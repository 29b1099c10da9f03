// Fixed-width text fields of the generated records as strings, and back, bounded by the field:
// what the print modules read and write of the records they copy.
#pragma once

#include <cstring>
#include <string>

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

}  // namespace print
