// The schema of one database as the DDL files describe it: records in dictionary order, their
// fields with type letter, width, key kind and flags, and the checks every schema must pass
// before a dictionary, a header or SQL is made from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ddl {

// One fault of a DDL or list file, reported as "file:line: error [rule]: message".
// The words of one line of a list file; "#" starts a comment.
std::vector<std::string> LineWords(std::string line);

struct Error {
  std::string file;
  int line = 0;
  std::string rule;
  std::string message;

  std::string Text() const;
};

// Reports a fault of the list line being read: `fail(rule, message)`.
using ListFail = std::function<void(const char* rule, const std::string& message)>;
using ListRow = std::function<void(const std::vector<std::string>& words, int line, const ListFail& fail)>;
// Calls `row(words, line, fail)` for each line of a list file that holds words, its faults
// going to `errors` under `fileName`.
void ForEachListLine(const std::string& text, const std::string& fileName, std::vector<Error>& errors,
                     const ListRow& row);

struct Field {
  std::string name;
  char type = 'c';                   // c s i l d f F g k
  int length = 0;                    // bytes; for g and k the sum of the members
  char keyKind = 'n';                // n none, u unique, d duplicates allowed
  bool primary = false;              // declared primary: must be the record's first unique entry
  bool isUnsigned = false;           // flag 4: unsigned integer, or raw bytes for c
  bool invented = false;             // no source names this field: code must not look it up by name
  std::vector<std::string> members;  // g: the fields it groups; k: the key's fields in order
  int offset = 0;                    // within the record; for g the first member's offset
  int line = 0;

  bool IsData() const { return type != 'g' && type != 'k'; }
};

struct Record {
  std::string name;
  bool placeholder = false;  // holds a record position; nothing is known of its table or layout
  bool invented = false;     // the layout is known but no source names the table
  int size = 0;              // sum of the data fields
  int line = 0;
  std::vector<Field> fields;

  int FieldIndex(const std::string& fieldName) const;  // -1 when absent
};

struct Database {
  std::string name;
  int32_t number = -1;
  int32_t version[4] = {0, 0, 0, 0};
  std::string file;  // the DDL file it came from
  std::vector<Record> records;
};

// Fixed widths of the non-text types; 0 for c, g and k.
int TypeWidth(char type);

// Limits of the binary dictionary: counts, lengths and offsets are signed 16-bit, and a record
// numbers its fields n * 1000 + k, so k stays below 1000.
inline constexpr int kMaxCount = 32767;
inline constexpr int kMaxRecordLength = 32767;
inline constexpr int kMaxFieldsPerRecord = 1000;

// Reads one DDL text. Faults are appended to `errors` (all of them, in line order); the result
// is only meaningful when no error was added.
Database Parse(const std::string& text, const std::string& fileName, std::vector<Error>& errors);

}  // namespace ddl
