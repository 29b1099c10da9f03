// The seed files tests make their stations from: the demo's, in the order the first start loads
// them, and the issuing page's four.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qeltest {

// Every "*.demo.seed" of `dir`, sorted by name as the first start loads them.
inline std::vector<std::string> DemoSeeds(const std::string& dir) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

// The issuing page's station: the log, master data, stock and catalogue seeds of `dir`.
inline std::vector<std::string> PageSeeds(const std::string& dir) {
  std::vector<std::string> seeds;
  for (const char* name : {"NOXKNAPLO.page.seed", "NOXKALAP.page.seed", "NOXKRAKT.page.seed", "KDB.page.seed"})
    seeds.push_back(dir + "/" + name);
  return seeds;
}

}  // namespace qeltest
