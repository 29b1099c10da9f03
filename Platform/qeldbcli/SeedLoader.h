// Loads a seed file into a station through the library's record functions (NewRec on a
// logged-in connection), as any program writes its rows: sizes, unique keys and the user
// table's password hashing are the library's own. Every row of a file goes in one transaction.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "SeedFile.h"

namespace qeldb {

// The station's databases by upper-case name with their numbers.
using DatabaseNumbers = std::map<std::string, int32_t>;

// Writes the rows of the seed `text` (read from `file`) on `connection`; nullopt when every row
// was written, else the refused line, and then nothing of the file is written. The connection
// must have no transaction open. Relative dates count from `created`, the moment the station is made.
std::optional<SeedError> LoadSeed(int32_t connection, const DatabaseNumbers& numbers, const std::string& file,
                                  std::string_view text, std::time_t created = std::time(nullptr));

}  // namespace qeldb
