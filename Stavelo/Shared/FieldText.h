// Texts of the records' fixed character fields: read up to the first zero byte, written cut to the
// field's width less its terminator with the rest zeroed. One copy for every module of the program.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace fieldtext {

template <size_t N>
std::string Text(const char (&field)[N]) {
  const void* end = std::memchr(field, 0, N);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : N);
}

template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

}  // namespace fieldtext
