// The trims of texts read from controls and records, for every module of the program. They differ
// in what they take for a blank; each caller keeps the one it has always used.
#pragma once

#include <string>

namespace plaintext {

// The text without the given blank characters at either end.
inline std::string TrimOf(const std::string& text, const char* blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Spaces only: the padding of fixed-width fields and lines.
inline std::string TrimBlanks(const std::string& text) { return TrimOf(text, " "); }

// Spaces and tabs.
inline std::string TrimBlanksTabs(const std::string& text) { return TrimOf(text, " \t"); }

// Spaces, tabs and line ends.
inline std::string TrimWhitespace(const std::string& text) { return TrimOf(text, " \t\r\n"); }

}  // namespace plaintext
