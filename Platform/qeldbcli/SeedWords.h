// The words of one line of a seed file, shared with the other line formats written the same way
// (the instrument host's scripts). Header only, so such a reader takes nothing else of the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qeldb {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of one line. A bare word ends at a blank; a word in double quotes may hold blanks
// and '#', with "" for one quote inside; '#' outside quotes starts a comment.
inline bool Words(std::string_view line, std::vector<std::string>& out, std::string& why) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return true;
    std::string word;
    if (line[i] == '"') {
      for (++i;; ++i) {
        if (i == line.size()) return why = "a quoted value is not closed", false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            word += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        word += line[i];
      }
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#')
        return why = "a quoted value must be followed by a blank", false;
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') word += line[i++];
    }
    out.push_back(std::move(word));
  }
}

}  // namespace qeldb
