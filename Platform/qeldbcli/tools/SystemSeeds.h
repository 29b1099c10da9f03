// The seed files of db/seed/ that every new station starts with, built into the creation tool.
#pragma once

#include <string_view>
#include <vector>

namespace qeldbtool {

struct BuiltInSeed {
  std::string_view file;  // its name in db/seed/
  std::string_view text;  // UTF-8, as the file holds it
};

// In the order they are loaded.
const std::vector<BuiltInSeed>& SystemSeeds();

}  // namespace qeldbtool
