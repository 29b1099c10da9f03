// Creation of a new station file: the catalogue of its databases with their dictionaries, one
// table per record type with an index per key, and the system database's list of table spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qeldb {

struct DatabaseSource {
  std::string name;
  int32_t number = -1;
  int32_t version[4] = {0, 0, 0, 0};
  bool external = false;              // another product's database: listed, never created
  std::vector<uint8_t> dictionary;    // the compiled dictionary; empty for external ones
};

// Creates `path` (which must not exist yet, mode 0600). Answers an empty text or what failed;
// on failure nothing is left at `path`.
std::string CreateStationFile(const std::string& path, const std::vector<DatabaseSource>& databases);

}  // namespace qeldb
