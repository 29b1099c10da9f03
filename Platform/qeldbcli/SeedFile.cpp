// Values are read without the process locale: integers and floats with std::from_chars.
#include "SeedFile.h"

#include <charconv>
#include <cstring>
#include <sstream>

namespace qeldb {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

template <class T>
void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

bool Fill(const FieldDesc& f, const std::string& value, uint8_t* image, std::string* error) {
  uint8_t* p = image + f.offset;
  const char* end = value.data() + value.size();
  switch (f.type) {
    case 'c': {
      // A text keeps room for its terminator; raw bytes and one-character fields do not.
      const size_t room = static_cast<size_t>(f.isUnsigned || f.length == 1 ? f.length : f.length - 1);
      if (value.size() > room) return *error = "value too long for " + f.name, false;
      std::memcpy(p, value.data(), value.size());
      return true;
    }
    case 's':
    case 'i':
    case 'l':
    case 'd': {
      int64_t v = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), end, v);
      const bool unsignedValue = f.isUnsigned || f.type == 'd';
      const int64_t lo = unsignedValue ? 0 : f.type == 's' ? INT16_MIN : INT32_MIN;
      const int64_t hi = f.type == 's' ? (unsignedValue ? UINT16_MAX : INT16_MAX) : (unsignedValue ? UINT32_MAX : INT32_MAX);
      if (ec != std::errc() || ptr != end || v < lo || v > hi) return *error = "bad number for " + f.name, false;
      if (f.type == 's') Store(p, static_cast<uint16_t>(v));
      else Store(p, static_cast<uint32_t>(v));
      return true;
    }
    case 'f':
    case 'F': {
      double v = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), end, v);
      if (ec != std::errc() || ptr != end) return *error = "bad number for " + f.name, false;
      if (f.type == 'f') Store(p, static_cast<float>(v));
      else Store(p, v);
      return true;
    }
    default:
      return *error = f.name + " is no data field", false;
  }
}

}  // namespace

bool ParseSeed(std::string_view text, std::vector<SeedTable>& out, std::string* error) {
  size_t lineNo = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    if (words[0] == "table") {
      if (words.size() < 3) return *error = where + "a table needs a name and columns", false;
      out.push_back(SeedTable{words[1], std::vector<std::string>(words.begin() + 2, words.end()), {}});
    } else if (words[0] == "row") {
      if (out.empty()) return *error = where + "a row before any table", false;
      if (words.size() - 1 != out.back().columns.size())
        return *error = where + "the row does not have one value per column", false;
      out.back().rows.emplace_back(words.begin() + 1, words.end());
    } else {
      return *error = where + "unknown word " + words[0], false;
    }
  }
  return true;
}

bool SeedRecord(const TableDesc& table, const SeedTable& seed, const std::vector<std::string>& row,
                std::vector<uint8_t>& image, std::string* error) {
  image.assign(static_cast<size_t>(table.dataSize), 0);
  for (size_t c = 0; c < seed.columns.size(); ++c) {
    const FieldDesc* field = nullptr;
    for (const FieldDesc& f : table.fields)
      if (f.name == seed.columns[c]) field = &f;
    if (field == nullptr) return *error = table.name + " has no field " + seed.columns[c], false;
    if (!Fill(*field, row[c], image.data(), error)) return false;
  }
  return true;
}

}  // namespace qeldb
