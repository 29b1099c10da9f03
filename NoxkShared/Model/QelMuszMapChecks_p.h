// Helpers shared by the evaluation's source files of the measurement map: finding reads of a
// measurement type's entries, the fixed ids and the field reads the checks make.
#pragma once

#include <array>
#include <map>
#include <string>

#include "DbIds/FixedIds.h"
#include "QelMuszMap.h"
#include "RecordText_p.h"

namespace evalcheck {

// ids::Code(n) as a held text: the small codes the checks compare with are made once.
inline const std::string& Id(int n) {
  static const auto codes = [] {
    std::array<std::string, 100> made;
    for (int i = 0; i < 100; ++i) made[i] = ids::Code(i);
    return made;
  }();
  if (n >= 0 && n < 100) return codes[n];
  thread_local std::map<int, std::string> others;
  return others.try_emplace(n, ids::Code(n)).first->second;
}

// The entry, or the empty text; nothing is created.
inline const std::string& Entry(const ModelKeys& keys, const std::string& key, const std::string& subkey) {
  static const std::string empty;
  const auto k = keys.find(key);
  if (k == keys.end()) return empty;
  const auto s = k->second.find(subkey);
  return s == k->second.end() ? empty : s->second;
}

// A field's value as the checks read it: trimmed, empty when the map does not hold it.
inline std::string Read(QelMuszMap& map, const std::string& field) {
  std::string value;
  // The model's own read, which takes the name without a copy.
  map.GetData(map, field, &value);
  return value;
}

}  // namespace evalcheck
