// The seed files of db/, built into the creation tool at build time.
#pragma once

#include <string>

namespace qeldbtool {

// The seed text of a database ("<NAME>.seed" of db/), empty when it has none.
std::string SeedOf(const std::string& database);

}  // namespace qeldbtool
