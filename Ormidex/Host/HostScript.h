// The script that answers the library's callbacks for the instrument host (format: FORMAT.md):
// its sections in the order the library calls, each a list of steps; every text already in
// Windows-1250, as the library takes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormidexhost {

struct ScriptStep {
  enum class Kind { Set, Mark, Dump, Write };
  Kind kind = Kind::Set;
  int line = 0;
  std::string field;  // the field of set and mark, the file name of dump, the table of write
  std::string value;  // the value of set, the database of write
  int32_t mark = 0;   // 0 or 1
  std::vector<std::pair<std::string, std::string>> fields;  // the new row of write, in order
};

struct ScriptSection {
  std::string name;  // "measurement" or "save"
  int line = 0;
  std::vector<ScriptStep> steps;
  int32_t result = 0;
};

struct HostScript {
  std::vector<ScriptSection> sections;

  // The sections of one name, in the file's order.
  std::vector<const ScriptSection*> Sections(std::string_view name) const;
  // Whether a [save] section writes a row of the host's own (the host then needs a connection).
  bool Writes() const;
};

struct ScriptError {
  int line = 0;
  std::string reason;
  // "line N: reason".
  std::string Text() const;
};

// Reads a script (UTF-8, an optional byte-order mark, LF or CR LF). False with the first error.
bool ParseScript(std::string_view text, HostScript& out, ScriptError& error);
// Reads the file; an unreadable file is an error of line 0.
bool LoadScript(const std::string& path, HostScript& out, ScriptError& error);

// Whether a dump's name is a plain file name of the data folder (no folder part, no "." or "..").
bool PlainFileName(std::string_view name);

}  // namespace ormidexhost
