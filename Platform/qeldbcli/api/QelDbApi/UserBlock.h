// The 251-byte user block the client layer hands to InitUserEx: little-endian, zero-filled
// before it is built, text fields zero-terminated within their 32 bytes. One layout for the
// library, the client layer and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qeldbapi {

#pragma pack(push, 1)
struct UserBlock {
  static constexpr uint32_t kSize = 251;
  static constexpr uint32_t kVersion = 3;
  // The longest text a field holds, before its terminator.
  static constexpr size_t kTextMax = 31;
  // The longest user name or password the login dialog takes; it types every letter as a capital.
  static constexpr size_t kDialogMax = 15;

  uint32_t size;     // kSize
  uint32_t version;  // kVersion
  char user[32];     // upper case
  char computer[32];
  char server[32];  // the station file; a relative name is taken from the server folder
  char service[32];
  char unused[32];
  char openMode[32];
  uint8_t useBlob;
  uint8_t useLock;
  uint8_t enableEvents;
  uint32_t processId;
  uint32_t timeout;   // seconds of waiting for a busy station file
  char password[32];  // upper case
  uint32_t regDbPages;
  uint32_t regOwlPages;
};
#pragma pack(pop)

static_assert(sizeof(UserBlock) == UserBlock::kSize);
static_assert(offsetof(UserBlock, size) == 0);
static_assert(offsetof(UserBlock, version) == 4);
static_assert(offsetof(UserBlock, user) == 8);
static_assert(offsetof(UserBlock, computer) == 40);
static_assert(offsetof(UserBlock, server) == 72);
static_assert(offsetof(UserBlock, service) == 104);
static_assert(offsetof(UserBlock, unused) == 136);
static_assert(offsetof(UserBlock, openMode) == 168);
static_assert(offsetof(UserBlock, useBlob) == 200);
static_assert(offsetof(UserBlock, useLock) == 201);
static_assert(offsetof(UserBlock, enableEvents) == 202);
static_assert(offsetof(UserBlock, processId) == 203);
static_assert(offsetof(UserBlock, timeout) == 207);
static_assert(offsetof(UserBlock, password) == 211);
static_assert(offsetof(UserBlock, regDbPages) == 243);
static_assert(offsetof(UserBlock, regOwlPages) == 247);
static_assert(sizeof(UserBlock::user) == UserBlock::kTextMax + 1 &&
              sizeof(UserBlock::password) == UserBlock::kTextMax + 1);
// The numbers are stored in the machine's order, which must be the block's.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the user block is little-endian");

}  // namespace qeldbapi
