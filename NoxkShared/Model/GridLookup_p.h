// What the grid operations of the certificate model and of the measurement map share: reading a
// stored position, visiting the members of a group and finding the slot shown at a grid row.
#pragma once

#include <climits>
#include <map>
#include <string>

#include "ModelMap.h"
#include "QelTanusBase.h"

namespace grid {

// Leading white space, an optional sign, then digits up to the first other character; no digits
// read as 0. Clamped to 32 bits instead of wrapping.
inline int ReadInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Visits the members of the group in key order with their row position (the first entry of
// CELLA_SOR_POZICIOK). A member without any row position takes no row and is passed over.
template <class Fn>
void ForEachMember(ModelMap& map, const std::string& group, Fn fn) {
  for (auto& [key, keys] : map.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
    const ModelSubkeys& rows = keys["CELLA_SOR_POZICIOK"];
    if (rows.empty()) continue;
    fn(key, keys, ReadInt(rows.begin()->second));
  }
}

// The slot that grid row `row` shows: hidden slots (visibility other than "1") close up the rows
// after them. Null when no shown slot answers.
template <class Slot>
Slot* FindRow(std::map<int, Slot>& slots, int row) {
  long long hidden = 0;
  for (auto& [position, slot] : slots) {
    if (slot.shown != "1") {
      ++hidden;
      continue;
    }
    if (position - hidden == row) return &slot;
  }
  return nullptr;
}

}  // namespace grid
