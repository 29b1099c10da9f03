// The reader of seed files, the rows a station's databases start with (format: db/seed/README.md):
// the statements of a file with their line numbers, and the record images of its rows checked
// against the database's dictionary (names, widths, ranges, Windows-1250), so that a row that
// does not fit is refused with its file, line and field before anything is written.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "Dictionary.h"

namespace qeldb {

struct SeedError {
  std::string file;
  int line = 0;
  std::string field;  // the field, key, table or database the line is refused for; may be empty
  std::string reason;

  // "file:line: field: reason", the field part left out when there is none.
  std::string Text() const;
};

struct SeedRow {
  int line = 0;
  std::vector<std::string> values;  // UTF-8, as written
};

struct SeedTable {
  int line = 0;
  std::string name;                 // a-z upper-cased
  std::vector<std::string> fields;  // a-z upper-cased, in the order of the rows' values
  std::vector<SeedRow> rows;
};

struct Seed {
  std::string file;
  int line = 0;          // of the database statement
  std::string database;  // a-z upper-cased
  std::vector<SeedTable> tables;
};

// Reads the statements of a seed file; false with the first line it refuses.
bool ParseSeed(std::string_view text, const std::string& file, Seed& out, SeedError& error);

// Puts the dates written relative to the day the station is made in the form their field stores,
// by the process's time zone: "@day-N" the local day N days before `created` (yyyymmdd),
// "@utc-N,HH:MM" that day's local time HH:MM as UTC yyyymmddhhmmss, "@epoch-N,HH:MM" the same
// moment in seconds since 1970; "+N" counts days after. False with the first value it refuses.
bool ResolveSeedDates(Seed& seed, std::time_t created, SeedError& error);

struct SeedRecord {
  int line = 0;
  std::vector<uint8_t> image;  // a whole record of the table, fields not named zeroed
};

// The table of one seed table in the dictionary and the record images of its rows; false with
// the first row or name that does not fit.
bool SeedRecords(const Seed& seed, const SeedTable& table, const Dictionary& dict, const TableDesc** desc,
                 std::vector<SeedRecord>& out, SeedError& error);

}  // namespace qeldb
