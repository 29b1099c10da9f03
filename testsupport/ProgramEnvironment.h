// The environment a test starts a built program of the station in: the offscreen platform, the
// data folder and the client file in the test's folder, the first user's password, and each
// setting a developer's own environment could lend the program emptied.
#pragma once

#include <string>
#include <vector>

#include "QelTest.h"

namespace qeltest {

inline std::vector<std::string> ProgramEnvironment(const TempDir& dir, const std::string& password) {
  return {"QT_QPA_PLATFORM=offscreen",
          "STAVELO_DATA=" + dir.Path("data"),
          "STAVELO_CLIENTS=" + dir.Path("config/plvdbclients.ini"),
          "STAVELO_ADMIN_PASSWORD=" + password,
          "STAVELO_SECURITY_CODE=",
          "STAVELO_SETTINGS_KEY=",
          "STAVELO_TOKEN_KEY=",
          "STAVELO_TOKEN_DIGITS=",
          "STAVELO_COMPANY_DATA_KEY=",
          "STAVELO_ACCESS_CODE=",
          "QELDB_SERVER_DIR=",
          "QELDBCLI_LIBRARY="};
}

}  // namespace qeltest
