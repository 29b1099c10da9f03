// What a backend's prepared statements are cached by: the kind of call on one table and key.
// Both stores prepare each statement once per key and look it up by this, choose the kind the
// same way for a call, and read a table's rows by the same column list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Backend.h"

namespace qeldb::stmt {

enum class Kind : uint8_t {
  EdgeForward, EdgeBackward, StepForward, StepBackward,
  FindFirst, FindLast, FindAfter, FindBefore,
  Read, HasValue, Insert, Update, Delete, Truncate, Count,
  ListAll, ListEqual, ListAtLeast, ListAtMost, ListBetween,
};

struct StmtKey {
  int32_t db;
  int32_t table;
  int32_t keyId;
  Kind kind;
  bool operator==(const StmtKey&) const = default;
};

struct StmtKeyHash {
  size_t operator()(const StmtKey& k) const {
    uint64_t h = static_cast<uint32_t>(k.db);
    h = h * 1000003u ^ static_cast<uint32_t>(k.table);
    h = h * 1000003u ^ static_cast<uint32_t>(k.keyId);
    h = h * 1000003u ^ static_cast<uint32_t>(k.kind);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// The statement kind of a list call.
inline Kind ListKind(ListOp op) {
  switch (op) {
    case ListOp::All: return Kind::ListAll;
    case ListOp::Equal: return Kind::ListEqual;
    case ListOp::AtLeast: return Kind::ListAtLeast;
    case ListOp::AtMost: return Kind::ListAtMost;
    case ListOp::Between: return Kind::ListBetween;
  }
  return Kind::ListAll;
}

// "SELECT <row id>,<every data column> FROM <table>": the row id first, as a read decodes it.
inline std::string SelectRows(const TableDesc& td, const std::string& table, const char* rowColumn) {
  std::string cols = Quote(rowColumn);
  for (size_t c = 0; c < td.dataFields.size(); ++c) cols += "," + Quote(td.Column(static_cast<int>(c)).name);
  return "SELECT " + cols + " FROM " + table;
}

}  // namespace qeldb::stmt
