// What a backend's prepared statements are cached by: the kind of call on one table and key.
// Both stores prepare each statement once per key and look it up by this, choose the kind the
// same way for a call, and read a table's rows by the same column list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Backend.h"

namespace qeldb::stmt {

enum class Kind : uint8_t {
  EdgeForward,
  EdgeBackward,
  StepForward,
  StepBackward,
  FindFirst,
  FindLast,
  FindAfter,
  FindBefore,
  Read,
  HasValue,
  Insert,
  Update,
  Delete,
  Truncate,
  Count,
  ListAll,
  ListEqual,
  ListAtLeast,
  ListAtMost,
  ListBetween,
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

// The bytes of one row of a joined list: the first member's fields, then a presence byte and the
// fields of each later member.
inline size_t JoinedRowWidth(const std::vector<JoinMember>& members) {
  size_t width = members.size() - 1;
  for (const JoinMember& m : members)
    for (const int c : m.columns) width += static_cast<size_t>(m.table.table->Column(c).length);
  return width;
}

// What a joined statement is prepared once for: the kind, and each member's tables, link and columns.
inline std::string JoinedKey(const std::vector<JoinMember>& members, int32_t keyId, ListOp op) {
  std::string k = std::to_string(static_cast<int>(op)) + ":" + std::to_string(keyId);
  for (const JoinMember& m : members) {
    k += "|" + std::to_string(m.table.db) + "." + std::to_string(m.table.table->index) + "." +
         std::to_string(m.master) + "." + std::to_string(m.linkColumn) + "." + std::to_string(m.masterColumn);
    for (const int c : m.columns) k += "," + std::to_string(c);
  }
  return k;
}

// The columns each member of a joined list reads of its rows after the row id: its listed ones,
// then the fields later members link to, each once. `masterAt[m]` is where member m's master
// value stands among its master's columns (unused for the first member).
struct JoinedColumns {
  std::vector<std::vector<int>> read;
  std::vector<int> masterAt;
};

inline JoinedColumns ReadColumns(const std::vector<JoinMember>& members) {
  JoinedColumns j;
  j.masterAt.assign(members.size(), -1);
  for (const JoinMember& m : members) j.read.push_back(m.columns);
  for (size_t m = 1; m < members.size(); ++m) {
    std::vector<int>& read = j.read[static_cast<size_t>(members[m].master)];
    const size_t listed = members[static_cast<size_t>(members[m].master)].columns.size();
    auto at = std::find(read.begin() + static_cast<long>(listed), read.end(), members[m].masterColumn);
    if (at == read.end()) at = read.insert(read.end(), members[m].masterColumn);
    j.masterAt[m] = static_cast<int>(at - read.begin());
  }
  return j;
}

// The most rows a joined list of `width` bytes a row answers within `bytes`.
inline size_t JoinedRowsWithin(size_t bytes, size_t width) { return width == 0 ? SIZE_MAX : bytes / width; }

// Writes one member's part of a joined row at `at` and answers the place after it: a presence
// byte (not for the first member), then its listed fields, read from `row` from `column` on, or
// zeros when it stands on no row.
inline uint8_t* WriteJoinedMember(const JoinMember& member, bool first, bool here, const RowReader& row, int column,
                                  uint8_t* at) {
  if (!first) *at++ = here ? 1 : 0;
  for (const int c : member.columns) {
    const FieldDesc& f = member.table.table->Column(c);
    if (here)
      DecodeFieldAt(f, row, column++, at);
    else
      std::memset(at, 0, static_cast<size_t>(f.length));
    at += f.length;
  }
  return at;
}

}  // namespace qeldb::stmt
