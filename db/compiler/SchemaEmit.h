// The texts made from a checked schema: the C++ header of packed record structs with their
// numbers and layout checks, the SQLite schema of the database stand-in, and the C++ source that
// carries every dictionary and schema text into the programs.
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

// Collation the stand-in registers: text keys order by their Windows-1250 bytes.
inline constexpr const char* kTextCollation = "CP1250";

// "<DATABASE>$<RECORD>": one SQLite file holds every database of a station.
std::string SqlTableName(const Database& db, const Record& rec);

std::string RecordHeader(const Database& db, const EmitNames& names);
std::string SqlSchema(const Database& db);
std::string DatabasesHeader(const EmitNames& names);
// `dictionaries` is parallel to `described`: the dictionary bytes of each described database.
std::string DictionariesSource(const std::vector<ListedDatabase>& list, const std::vector<Database>& described,
                               const std::vector<std::vector<uint8_t>>& dictionaries, const EmitNames& names);

}  // namespace ddl
