// The binary dictionary of one database read into tables and fields, with every key's member
// columns worked out once. Only names the dictionary holds ever reach SQL, so they are checked
// here to be plain identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QelDbApi/RecordNo.h"

namespace qeldb {

inline constexpr int32_t kFirstTableNo = qeldbapi::kFirstRecordNo;
inline constexpr int32_t kNoKey = 1;
inline constexpr int kUnsignedFlag = 4;

struct FieldDesc {
  std::string name;
  char type = 'c';     // c s i l d f F g k
  char keyKind = 'n';  // n none, u unique, anything else duplicates
  int length = 0;
  int offset = 0;  // within the data part (data offset already taken off)
  bool isUnsigned = false;
  int column = -1;  // position among the table's data fields; -1 for g and k
  // Data fields that make the field's value, as column positions: itself, or the members of a
  // compound key or group in order.
  std::vector<int> members;

  bool IsData() const { return type != 'g' && type != 'k'; }
  bool IsKey() const { return keyKind != 'n'; }
  bool IsUnique() const { return keyKind == 'u'; }
};

struct TableDesc {
  std::string name;
  int index = 0;                  // table number - 10000
  int dataSize = 0;               // record length minus data offset: the record images' size
  std::vector<FieldDesc> fields;  // in dictionary order, position = field number % 1000
  std::vector<int> dataFields;    // field positions of the data fields: column i is fields[dataFields[i]]

  const FieldDesc& Column(int column) const {
    return fields[static_cast<size_t>(dataFields[static_cast<size_t>(column)])];
  }
  // The table's first unique field (its primary key), -1 when none.
  int PrimaryField() const;
};

class Dictionary {
public:
  // Reads and checks a dictionary; nullopt with a reason when it is malformed.
  static std::optional<Dictionary> Parse(const uint8_t* bytes, size_t size, std::string* error);

  const std::vector<TableDesc>& Tables() const { return tables_; }
  // The table of number 10000 + index; nullptr when outside the dictionary.
  const TableDesc* Table(int32_t tableNo) const;
  // The field of number index * 1000 + position within the given table; nullptr otherwise.
  const FieldDesc* Field(const TableDesc& table, int32_t fieldNo) const;
  // The table of that name (names as the dictionary holds them), nullptr when absent.
  const TableDesc* TableByName(const std::string& name) const;

private:
  std::vector<TableDesc> tables_;
};

// Names that may be spliced into SQL between double quotes: letters, digits and underscores.
bool IsPlainName(const std::string& name);
// A name as SQL takes it between double quotes.
std::string Quote(const std::string& name);

}  // namespace qeldb
