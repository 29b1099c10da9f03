// Another workplace of the station in a child process of a test: logged in to the station file as
// the first user, with the shared data module's three databases open, as the program opens them.
#pragma once

#include <cstdint>
#include <string>

#include "DbHandler/DbHandler.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "UserStation.h"

namespace qeltest {

// `serverClock` (null: the server's own) is set before the module opens. 0, or the child's exit
// code for what failed: 2 the login, 3 a database.
inline int OpenOtherWorkplace(const std::string& file, TdmShared& shared,
                              DbHandler::ServerClock serverClock = nullptr) {
  int32_t connection = 0;
  if (clitest::Connect(file, clitest::kAdminName, 22, "NOXKNAPLO", &connection, clitest::kAdminPassword) != 0) return 2;
  if (serverClock != nullptr) DbHandler::SetServerClock(serverClock);
  shared.SetConnection(connection);
  for (int kind : {21, 22, 23})
    if (shared.GetDbHandler()->OpenDb(kind) != 0) return 3;
  return 0;
}

}  // namespace qeltest
