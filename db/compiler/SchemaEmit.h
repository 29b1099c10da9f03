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

std::string RecordHeader(const Database& db, const EmitNames& names);
std::string DatabasesHeader(const EmitNames& names);
// `dictionaries` is parallel to `described`: the dictionary bytes of each described database.
std::string DictionariesSource(const std::vector<ListedDatabase>& list, const std::vector<Database>& described,
                               const std::vector<std::vector<uint8_t>>& dictionaries, const EmitNames& names);

}  // namespace ddl
