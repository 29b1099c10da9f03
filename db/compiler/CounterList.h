// The list of identifier counters: each counter name with the database and table that keep it,
// the tables whose rows it numbers, and its convention (next value from N, or last value from N).
// Names are compared upper-cased; one name may not be kept under two conventions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ddl.h"
#include "SchemaEmit.h"

namespace ddl {

struct NumberedTable {
  std::string database;
  std::string table;
};

struct Counter {
  std::string name;      // upper-cased
  std::string database;  // the database whose counter table (or server) keeps it
  std::string store;     // its counter table; empty when the database server keeps it
  std::vector<NumberedTable> numbers;
  char rule = 'n';    // 'n': the row holds the next value; 'l': the row holds the last value
  int32_t start = 1;  // the first value handed out
  int line = 0;
};

// Counter names kept in a counter table live in its 30-byte TABLE_NAME field.
inline constexpr size_t kMaxCounterName = 29;

// Reads lines "NAME DATABASE STORE|- TABLE[,TABLE...] next|last START"; a TABLE is "NAME" of
// DATABASE or "OTHERDB.NAME". Faults of the text itself (syntax, a name listed twice or under two
// conventions) go to `errors`.
std::vector<Counter> ParseCounterList(const std::string& text, const std::string& fileName, std::vector<Error>& errors);

// Every database, counter table and numbered table must be described, and a counter table must
// have the counter layout (TABLE_NAME c 30 first, then NEXTID l).
void CheckCounters(const std::vector<Counter>& counters, const std::vector<Database>& described,
                   const std::string& fileName, std::vector<Error>& errors);

// The generated header "<module>/Counters.h": the list as a constexpr table and one name constant
// per counter.
std::string CountersHeader(const std::vector<Counter>& counters, const std::vector<Database>& described,
                           const EmitNames& names);

}  // namespace ddl
