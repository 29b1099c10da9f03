// The fixed character fields of the EDI library's packed rows: written cut to the field less its
// terminator with the rest zeroed, read up to the first zero byte. The library's tests fill and
// read the rows with the same two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace halcor {

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <size_t N>
std::string Get(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace halcor
