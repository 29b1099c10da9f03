// Reader of the database list; every name and number may appear once.
#include "DatabaseList.h"

#include <charconv>
#include <set>

namespace ddl {

namespace {

bool ListToInt(const std::string& token, int32_t& value) {
  if (token.empty()) return false;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseVersion(const std::string& text, int32_t (&version)[4]) {
  size_t pos = 0;
  for (int k = 0; k < 4; ++k) {
    const size_t dot = k < 3 ? text.find('.', pos) : text.size();
    if (dot == std::string::npos) return false;
    if (!ListToInt(text.substr(pos, dot - pos), version[k]) || version[k] < 0) return false;
    pos = dot + 1;
  }
  return true;
}

}  // namespace

std::vector<ListedDatabase> ParseDatabaseList(const std::string& text, const std::string& fileName,
                                              std::vector<Error>& errors) {
  std::vector<ListedDatabase> list;
  std::set<std::string> names;
  std::set<int32_t> numbers;
  ForEachListLine(text, fileName, errors, [&](const std::vector<std::string>& t, int line, const ListFail& fail) {
    ListedDatabase db;
    db.line = line;
    if (t.size() != 4 || !ListToInt(t[1], db.number) || db.number < 0 || !ParseVersion(t[2], db.version) ||
        (t[3] != "own" && t[3] != "external" && t[3] != "workshop")) {
      fail("syntax", "expected \"NAME NUMBER MAJOR.MINOR.SUB.BUILD own|external|workshop\"");
      return;
    }
    db.name = t[0];
    db.workshop = t[3] == "workshop";
    db.external = t[3] == "external" || db.workshop;
    for (char c : db.name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
        fail("name", "database name \"" + db.name + "\" is not an upper-case name");
        break;
      }
    if (!names.insert(db.name).second) fail("unique-name", "database " + db.name + " is listed twice");
    if (!numbers.insert(db.number).second) fail("unique-number", "number " + t[1] + " is listed twice");
    list.push_back(db);
  });
  return list;
}

}  // namespace ddl
