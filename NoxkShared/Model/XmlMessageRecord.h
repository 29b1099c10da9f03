// The measurement message record: 352 NUL-terminated text slots of fixed capacity in one block of
// 7045 bytes, handed to the exchange library as a table of 352 pointers. This header is the one
// place that lays it out; the sender and the exchange library's side both read it from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace xmlrecord {

inline constexpr int kSlotCount = 352;
inline constexpr std::size_t kRecordSize = 7045;

// Bytes of each slot, terminator included; a slot takes at most capacity - 1 characters.
inline constexpr std::array<uint16_t, kSlotCount> kSlotCapacity = {
    19, 3,  25, 19, 19, 2,  4,  19, 19,   19, 6,  5, 7,  3,    10, 5,  3,  8,    2,  2,  5,  19, 19, 5,  19, 19, 5,  19,
    19, 19, 19, 19, 19, 19, 19, 4,  11,   7,  9,  7, 15, 7,    7,  7,  7,  2,    12, 12, 2,  7,  2,  19, 19, 19, 19, 19,
    3,  6,  6,  2,  3,  3,  3,  5,  5,    5,  5,  5, 5,  5,    5,  5,  5,  5,    5,  5,  13, 3,  2,  2,  2,  2,  2,  2,
    2,  2,  2,  2,  2,  2,  2,  2,  3,    6,  3,  5, 5,  5,    5,  5,  5,  1001, 19, 19, 3,  6,  6,  2,  3,  3,  3,  5,
    5,  5,  5,  5,  5,  5,  5,  5,  5,    5,  5,  5, 5,  13,   2,  2,  2,  2,    2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
    3,  6,  3,  5,  5,  5,  5,  5,  5,    6,  6,  5, 5,  1001, 19, 19, 3,  6,    6,  2,  5,  5,  5,  5,  5,  5,  5,  5,
    5,  5,  5,  5,  5,  4,  13, 2,  2,    2,  2,  2, 2,  2,    2,  2,  2,  2,    2,  2,  2,  2,  2,  3,  5,  5,  5,  6,
    6,  5,  5,  6,  5,  5,  5,  5,  1001, 19, 19, 3, 4,  5,    3,  5,  5,  5,    5,  5,  5,  5,  5,  5,  9,  6,  5,  5,
    8,  8,  6,  6,  13, 9,  2,  2,  2,    2,  2,  2, 2,  2,    2,  2,  2,  2,    2,  2,  2,  2,  2,  2,  2,  2,  2,  3,
    5,  5,  6,  5,  6,  6,  5,  5,  1001, 13, 13, 5, 6,  6,    6,  6,  5,  6,    6,  6,  6,  5,  6,  6,  6,  6,  5,  6,
    6,  6,  6,  3,  5,  5,  5,  5,  5,    5,  5,  5, 5,  5,    2,  2,  19, 19,   3,  5,  5,  5,  5,  5,  2,  2,  5,  5,
    2,  2,  2,  5,  3,  13, 2,  2,  2,    2,  2,  2, 2,  2,    2,  2,  2,  2,    2,  3,  5,  5,  5,  5,  5,  5,  5,  5,
    5,  5,  5,  5,  5,  5,  5,  5,  5,    5,  3,  5, 2,  1001, 19, 19};

constexpr std::array<uint32_t, kSlotCount + 1> MakeOffsets() {
  std::array<uint32_t, kSlotCount + 1> offsets{};
  for (int i = 0; i < kSlotCount; ++i) offsets[i + 1] = offsets[i] + kSlotCapacity[i];
  return offsets;
}
// Entry n is where slot n starts; entry 352 is the record's size.
inline constexpr std::array<uint32_t, kSlotCount + 1> kSlotOffset = MakeOffsets();

static_assert(kSlotOffset[kSlotCount] == kRecordSize, "the slots fill the record exactly");
// Starts of the common block, the five kind blocks and the end block.
static_assert(kSlotOffset[0] == 0 && kSlotOffset[53] == 598 && kSlotOffset[102] == 1833);
static_assert(kSlotOffset[154] == 3073 && kSlotOffset[205] == 4309 && kSlotOffset[296] == 5770);
static_assert(kSlotOffset[350] == 7007 && kSlotOffset[351] == 7026);
// The remark slots.
static_assert(kSlotCapacity[101] == 1001 && kSlotCapacity[153] == 1001 && kSlotCapacity[204] == 1001 &&
              kSlotCapacity[260] == 1001 && kSlotCapacity[349] == 1001);

// The kind blocks' first and last slots (kinds 1 to 5).
inline constexpr int kKindFirstSlot[6] = {0, 53, 102, 154, 205, 296};
inline constexpr int kKindLastSlot[6] = {52, 101, 153, 204, 295, 349};

constexpr uint32_t SlotOffset(int slot) { return kSlotOffset[slot]; }
constexpr uint32_t SlotCapacity(int slot) { return kSlotCapacity[slot]; }

}  // namespace xmlrecord
