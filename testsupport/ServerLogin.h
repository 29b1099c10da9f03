// A connection of the client layer logged in to a server station by its address, as another
// workplace's host logs in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "UserBlock.h"

namespace qeltest {

// The user's connection to the station at `address` (names and password as the login upper-cases
// them); 0 when refused. Never released: it is another workplace's.
inline int32_t ServerLogin(const std::string& address, const std::string& user, const std::string& password) {
  const FncLoader& lib = FncLoader::Instance();
  const std::vector<uint8_t> block = UserBlockBytes(address, user, password);
  int32_t connection = 0;
  if (!lib.pfCreateDbHandler || !lib.pfInitUserEx || lib.pfCreateDbHandler(&connection) != 0) return 0;
  return lib.pfInitUserEx(connection, block.data()) == 0 ? connection : 0;
}

}  // namespace qeltest
