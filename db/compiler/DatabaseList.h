// The list of databases a station knows: name, server number, version and whether this system
// creates it from a DDL file or only reaches another product's database by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ddl.h"

namespace ddl {

struct ListedDatabase {
  std::string name;
  int32_t number = -1;
  int32_t version[4] = {0, 0, 0, 0};
  bool external = false;
  // Another product's database of which our stand-in DDL exists (external too).
  bool workshop = false;
  int line = 0;
};

// Reads lines "NAME NUMBER MAJOR.MINOR.SUB.BUILD own|external|workshop"; faults go to `errors`.
std::vector<ListedDatabase> ParseDatabaseList(const std::string& text, const std::string& fileName,
                                              std::vector<Error>& errors);

}  // namespace ddl
