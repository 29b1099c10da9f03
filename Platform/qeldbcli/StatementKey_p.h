// What a backend's prepared statements are cached by: the kind of call on one table and key.
// Both stores prepare each statement once per key and look it up by this, choose the kind the
// same way for a call, and read a table's rows by the same column list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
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

// How a store spells a joined statement: its quoted table name, the value a column compares and
// orders by, and its parameter marks.
struct JoinDialect {
  std::function<std::string(const TableRef&)> table;
  std::function<std::string(const FieldDesc&, const std::string& operand)> keyExpr;
  std::function<std::string(size_t)> param;
};

// "SELECT <first member's row id and columns>, <each later member's row id and columns> FROM <first> LEFT
// JOIN <each later one on its link> WHERE <the key against the parameters> ORDER BY <the key>,
// <each member's row id>": nested in member order, so the list's order comes first and each
// member's rows follow in insertion order.
inline std::string JoinedSql(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op,
                             const char* rowColumn, const JoinDialect& d) {
  const auto alias = [](size_t m) { return "\"j" + std::to_string(m) + "\"."; };
  const auto column = [&](size_t m, int c) { return alias(m) + Quote(members[m].table.table->Column(c).name); };
  std::string cols = alias(0) + Quote(rowColumn), from = d.table(members[0].table) + " \"j0\"", order;
  for (size_t m = 0; m < members.size(); ++m) {
    const JoinMember& j = members[m];
    if (m > 0) {
      cols += "," + alias(m) + Quote(rowColumn);
      const FieldDesc& link = j.table.table->Column(j.linkColumn);
      const FieldDesc& master = members[static_cast<size_t>(j.master)].table.table->Column(j.masterColumn);
      from += " LEFT JOIN " + d.table(j.table) + " \"j" + std::to_string(m) + "\" ON " +
              d.keyExpr(link, column(m, j.linkColumn)) + "=" +
              d.keyExpr(master, column(static_cast<size_t>(j.master), j.masterColumn));
    }
    for (const int c : j.columns) cols += "," + column(m, c);
    order += std::string(m ? "," : "") + alias(m) + Quote(rowColumn);
  }
  const TableDesc& first = *members[0].table.table;
  std::string lhs = "(", rhs = "(", keys;
  for (size_t i = 0; i < key.columns->size(); ++i) {
    const FieldDesc& f = first.Column((*key.columns)[i]);
    const std::string expr = d.keyExpr(f, column(0, (*key.columns)[i]));
    lhs += (i ? "," : "") + expr;
    rhs += (i ? "," : "") + d.param(i + 1);
    keys += expr + ",";
  }
  const char* cmp = op == ListOp::Equal ? "=" : op == ListOp::AtLeast ? ">=" : "<=";
  // Equal keys list in insertion order; a range in the key's order first.
  return "SELECT " + cols + " FROM " + from + " WHERE " + lhs + ")" + cmp + rhs + ") ORDER BY " +
         (op == ListOp::Equal ? std::string() : keys) + order;
}

// Writes one joined row at `at`: `present(column)` tells whether the member whose row id lies in
// that result column stands on a row, `row` reads the result's columns.
template <class Present>
void WriteJoinedRow(const std::vector<JoinMember>& members, const RowReader& row, Present&& present, uint8_t* at) {
  int column = 1;  // after the first member's row id
  for (size_t m = 0; m < members.size(); ++m) {
    bool here = true;
    if (m > 0) {
      here = present(column++);
      *at++ = here ? 1 : 0;
    }
    for (const int c : members[m].columns) {
      const FieldDesc& f = members[m].table.table->Column(c);
      if (here)
        DecodeFieldAt(f, row, column, at);
      else
        std::memset(at, 0, static_cast<size_t>(f.length));
      at += f.length;
      ++column;
    }
  }
}

}  // namespace qeldb::stmt
