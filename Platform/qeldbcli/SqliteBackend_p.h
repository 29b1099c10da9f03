// What the SQLite backend shares with the creation of station files: names and column types
// made from the dictionary, the collation, and the meaning of SQLite's result codes.
#pragma once

#include <sqlite3.h>

#include <string>

#include "Dictionary.h"

namespace qeldb::sqlite {

// The collation every text column declares: Windows-1250 byte order of the UTF-8 texts.
inline constexpr const char* kCollation = "CP1250";
// Row id column of every table: never reused, so a remembered position never names a new row.
inline constexpr const char* kRowColumn = "$REC";
inline constexpr const char* kFormat = "1";
// Page cache and memory map of every connection.
inline constexpr const char* kTuning = "PRAGMA cache_size=-8192; PRAGMA mmap_size=268435456";

void RegisterCollation(sqlite3* db);
std::string Quote(const std::string& name);
// "<DATABASE>$<TABLE>": one file holds every database of a station.
std::string TableName(const std::string& dbName, const TableDesc& table);
std::string ColumnType(const FieldDesc& field);
// Throws StoreError with the code that fits an SQLite result.
[[noreturn]] void Throw(sqlite3* db, int rc, bool writing);

}  // namespace qeldb::sqlite
