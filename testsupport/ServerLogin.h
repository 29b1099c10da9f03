// A connection of the client layer logged in to a server station by its address, as another
// workplace's host logs in; and the login of a fixture that works on a file station or, given the
// address of one seeded as its file would be, on a server station (ServerStation::Seeded). The
// second needs QELCLI_TEST_CREATE_TOOL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "SeededStation.h"
#include "UserBlock.h"
#include "UserStation.h"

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

// The first administrator's connection: on the server station at `server` where one is named, else
// on `station` with `seeds` loaded (the file is made either way: it lends the installation's
// settings). 0 when the seeds or the login fail.
inline int32_t LogInOnFileOrServer(clitest::UserStation& station, const std::string& server,
                                   const std::vector<std::string>& seeds) {
  if (!server.empty()) return ServerLogin(server, clitest::kAdminName, clitest::kAdminPassword);
  return SeedAndLogIn(station, seeds);
}

}  // namespace qeltest
