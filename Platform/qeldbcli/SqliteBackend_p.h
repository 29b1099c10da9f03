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
// Format 2 adds the private tables below.
inline constexpr const char* kFormat = "2";
// Tables of a station file that no record function reaches: the named counters of GetNextId,
// large objects, file blobs, the password hashes of the user table and the company-data record.
inline constexpr const char* kPrivateSchema =
    "CREATE TABLE qeldb_counter (name TEXT PRIMARY KEY, last INTEGER NOT NULL) WITHOUT ROWID;\n"
    "CREATE TABLE qeldb_lob (id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB NOT NULL);\n"
    "CREATE TABLE qeldb_fileblob (address INTEGER PRIMARY KEY AUTOINCREMENT, mode INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, data BLOB NOT NULL);\n"
    "CREATE TABLE qeldb_password (userid INTEGER PRIMARY KEY, hash TEXT NOT NULL);\n"
    "CREATE TABLE qeldb_company (id INTEGER PRIMARY KEY CHECK (id = 1), head INTEGER NOT NULL DEFAULT 0,"
    " second INTEGER NOT NULL DEFAULT 0, text1 TEXT NOT NULL DEFAULT '', text2 TEXT NOT NULL DEFAULT '',"
    " text3 TEXT NOT NULL DEFAULT '', text4 TEXT NOT NULL DEFAULT '', text5 TEXT NOT NULL DEFAULT '',"
    " text6 TEXT NOT NULL DEFAULT '', text7 TEXT NOT NULL DEFAULT '', text8 TEXT NOT NULL DEFAULT '',"
    " text9 TEXT NOT NULL DEFAULT '', text10 TEXT NOT NULL DEFAULT '', text11 TEXT NOT NULL DEFAULT '',"
    " text12 TEXT NOT NULL DEFAULT '', text13 TEXT NOT NULL DEFAULT '', text14 TEXT NOT NULL DEFAULT '',"
    " text15 TEXT NOT NULL DEFAULT '', text16 TEXT NOT NULL DEFAULT '');\n";
// Page cache and memory map of every connection.
inline constexpr const char* kTuning = "PRAGMA cache_size=-8192; PRAGMA mmap_size=268435456";

void RegisterCollation(sqlite3* db);
using qeldb::Quote;
// "<DATABASE>$<TABLE>": one file holds every database of a station.
std::string TableName(const std::string& dbName, const TableDesc& table);
std::string ColumnType(const FieldDesc& field);
// Throws StoreError with the code that fits an SQLite result.
[[noreturn]] void Throw(sqlite3* db, int rc, bool writing);

// Resets a statement and drops its bindings when the use ends, however it ends.
class Use {
public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

private:
  sqlite3_stmt* s_;
};

}  // namespace qeldb::sqlite
