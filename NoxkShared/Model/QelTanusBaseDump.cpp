// The model dump text (one line per category, key and subkey, each marked by its level), its
// reader, the helpers that read one dump line, and the date-time parts of a model date text.
#include <cstring>

#include "QelTanusBase.h"

namespace {

// A CR or LF inside a name or value would start a line of its own when read back; the model's
// own line end 0xFF stands in for it.
std::string Flat(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = '\xFF';
  return out;
}

std::string SkipBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string QelTanusBase::DumpMap(const ModelMap& map) {
  std::string text;
  for (const auto& [category, keys] : map.Categories()) {
    if (!text.empty()) text += "\r\n";
    text += ">" + Flat(category) + "\r\n";
    for (const auto& [key, subkeys] : keys) {
      text += ".>" + Flat(key) + "\r\n";
      for (const auto& [subkey, value] : subkeys) text += "..>" + Flat(subkey) + " = " + Flat(value) + "\r\n";
    }
  }
  return text;
}

// A marker counts only at the start of a line. Leading blanks of names and values are lost, and a
// subkey line without "=" is passed over.
bool QelTanusBase::LoadFromText(ModelMap& map, std::string text) {
  map.Clear();
  std::string category, key;
  text.resize(std::strlen(text.c_str()));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    switch (GetDumpLineLevel(line)) {
      case 2: {
        std::string name, value;
        if (SplitDumpLine(line, &name, &value)) map.CreateValue(category, key, name) = value;
        break;
      }
      case 1: key = GetDumpLineName(line); break;
      default: category = GetDumpLineName(line); break;
    }
  }
  return LoadInstruments(instruments) == 0;
}

int QelTanusBase::GetDumpLineLevel(const std::string& line) {
  if (line.compare(0, 3, "..>") == 0) return 2;
  if (line.compare(0, 2, ".>") == 0) return 1;
  return 0;
}

std::string QelTanusBase::GetDumpLineName(const std::string& line) {
  std::string text = line.substr(0, line.find("\r\n"));
  for (const char* marker : {"..>", ".>", ">"})
    if (text.compare(0, std::strlen(marker), marker) == 0) {
      text.erase(0, std::strlen(marker));
      break;
    }
  return SkipBlanks(text);
}

bool QelTanusBase::SplitDumpLine(std::string line, std::string* name, std::string* value) {
  const std::string text = GetDumpLineName(line);
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  // One character before "=" is the blank of " = ".
  *name = SkipBlanks(text.substr(0, eq == 0 ? 0 : eq - 1));
  *value = SkipBlanks(text.substr(eq + 1));
  return true;
}

void QelTanusBase::SplitDateTime(std::string text, DateTimeParts& parts, bool dateOnly) {
  parts.clear();
  size_t pos = 0;
  // The characters from `pos` up to `separator` (or the end); pos moves past the separator.
  auto upTo = [&](char separator) {
    if (pos > text.size()) return std::string();
    const size_t end = text.find(separator, pos);
    std::string piece = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() + 1 : end + 1;
    return piece;
  };
  parts["YEAR"] = upTo('.');
  parts["MONTH"] = upTo('.');
  parts["DAY"] = upTo('.');
  if (dateOnly) {
    parts["HOUR"] = parts["MINUTE"] = parts["SECOND"] = "00";
    return;
  }
  ++pos;  // the blank after the day's dot
  parts["HOUR"] = upTo(':');
  parts["MINUTE"] = upTo(':');
  parts["SECOND"] = pos > text.size() ? std::string() : text.substr(pos, 2);
}
