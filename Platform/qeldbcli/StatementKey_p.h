// What a backend's prepared statements are cached by: the kind of call on one table and key.
// Both stores prepare each statement once per key and look it up by this.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace qeldb::stmt
