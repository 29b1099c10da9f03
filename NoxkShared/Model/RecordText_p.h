// Small text helpers of the certificate model: the trim of blanks, the atol rule and the strtod
// rule, all without the process locale.
#pragma once

#include <cstdlib>
#include <locale.h>
#include <string>

namespace records {

// The text without spaces at either end (other white space stays).
inline std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Leading blanks, an optional sign, then digits; a text without leading digits gives 0.
inline long Atol(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The leading number of a text as strtod reads it in the "C" locale, whatever the process's
// locale is; a text without a number gives 0.
inline double Strtod(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace records
