// Rows a new station's database starts with, written as a seed file:
//   table NAME COLUMN...   the table the following rows go to and the columns they fill
//   row VALUE...           one value per column, separated by blanks; texts bare, without blanks
// '#' starts a comment; blank lines are skipped; columns not named stay empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Dictionary.h"

namespace qeldb {

struct SeedTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// The tables of a seed text in file order; false with the line and reason in `error`.
bool ParseSeed(std::string_view text, std::vector<SeedTable>& out, std::string* error);

// The record image of one seed row, against the table's dictionary; false with a reason.
bool SeedRecord(const TableDesc& table, const SeedTable& seed, const std::vector<std::string>& row,
                std::vector<uint8_t>& image, std::string* error);

}  // namespace qeldb
