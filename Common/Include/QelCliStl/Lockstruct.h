// One lock item of a transaction as the database client takes it: 9 bytes, packed. A list of
// them is handed to the client as one contiguous block of 9-byte items.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct Lockstruct {
  int32_t db;     // database kind
  int32_t recNo;  // record number of a table the transaction will write
  char mode;      // 'w' in every use
};
#pragma pack(pop)

static_assert(sizeof(Lockstruct) == 9);
static_assert(offsetof(Lockstruct, recNo) == 4 && offsetof(Lockstruct, mode) == 8);
