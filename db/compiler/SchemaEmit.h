// The texts made from a checked schema: the C++ header of packed record structs with their
// numbers and layout checks, and the C++ source that carries every dictionary into the programs.
// The database stand-in makes its tables from the dictionaries themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DatabaseList.h"
#include "Ddl.h"

namespace ddl {

struct EmitNames {
  std::string module;     // include folder of the generated headers, e.g. "DbSchema"
  std::string nameSpace;  // outer C++ namespace, e.g. "dbs"
};

// Names in the DDL and the counter list are plain ASCII: only A-Z and a-z change case.
std::string AsciiCase(std::string text, bool upper);
// A generated header up to its namespace's first line: the comment lines, `#pragma once`, the
// include lines (each block ending in a blank line) and the opened namespace.
std::string HeaderOpening(const std::string& comment, const std::string& includes, const std::string& nameSpace);

std::string RecordHeader(const Database& db, const EmitNames& names);
std::string DatabasesHeader(const EmitNames& names);
// `dictionaries` is parallel to `described`: the dictionary bytes of each described database.
std::string DictionariesSource(const std::vector<ListedDatabase>& list, const std::vector<Database>& described,
                               const std::vector<std::vector<uint8_t>>& dictionaries, const EmitNames& names);

}  // namespace ddl
