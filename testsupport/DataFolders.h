// The station's data folder in tests: the program pointed at a temporary folder with its
// settings key, and the names a folder holds, in order, to compare what a step left there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "QelTest.h"
#include "Win/DataFolder.h"

namespace qeltest {

// While `env` lives, the station's data folder is `dir`, its settings coded with `key`.
inline void UseDataFolder(EnvGuard& env, const std::string& dir, const std::string& key) {
  env.Set("STAVELO_DATA", dir.c_str());
  env.Set("STAVELO_SETTINGS_KEY", key.c_str());
  win::ResetDataFolder();
}

// The names in `dir`, sorted; none when it is missing.
inline std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qeltest
