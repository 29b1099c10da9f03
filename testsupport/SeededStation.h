// The stations module and frame tests start from, one maker per kind: the creation tool's station
// with the seed files of a folder loaded, the demo station as the first start makes it, and the
// station the tool makes with our stand-in of the workshop databases; each with the first
// administrator logged in unless the test logs in its own way. The plain station with no seeds is
// clitest::UserStation itself. Throw when a step fails, so that they can be members of fixtures.
// Need QELCLI_TEST_CREATE_TOOL and the client layer's station makers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoSeeds.h"
#include "RunTool.h"
#include "StationCache.h"
#include "UserStation.h"

namespace qeltest {

// The first administrator's connection on `station` once `seeds` are loaded into it in their
// order (none: the station as the tool made it); 0 when a step fails. For a fixture that knows its
// seeds only in its SetUp.
inline int32_t SeedAndLogIn(clitest::UserStation& station, const std::vector<std::string>& seeds) {
  if (!seeds.empty() && !LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station.File())) return 0;
  return station.Connect(clitest::kAdminName, clitest::kAdminPassword);
}

class SeededStation : public clitest::UserStation {
public:
  enum class Login { Admin, None };

  // Loads `seeds` in their order (none: the station stays as the tool made it), then logs the
  // first administrator in as `connection` unless `login` is None.
  explicit SeededStation(const std::vector<std::string>& seeds, Login login = Login::Admin) {
    if (!seeds.empty() && !LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, File()))
      throw std::runtime_error("the seeds were not loaded");
    if (login == Login::None) return;
    connection = Connect(clitest::kAdminName, clitest::kAdminPassword);
    if (connection == 0) throw std::runtime_error("the first administrator's login failed");
  }

  int32_t connection = 0;
};

// A station made afresh by the tool with our stand-in of the workshop databases: `workshop` is
// "--workshop" for both versions, "--workshop=6" or "--workshop=7" for one, and `more` goes to the
// tool before the file (seeds, car data). Never a copy: the workshop's databases are the tool's.
class WorkshopStation : public clitest::UserStation {
public:
  using Login = SeededStation::Login;

  explicit WorkshopStation(const std::string& workshop = "--workshop", std::vector<std::string> more = {},
                           Login login = Login::Admin) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((File() + suffix).c_str());
    more.insert(more.begin(), workshop);
    more.push_back(File());
    if (!RunQuietly(QELCLI_TEST_CREATE_TOOL, more)) throw std::runtime_error("the workshop station failed");
    if (login == Login::Admin) LogIn();
  }

  // The first administrator's login, for a test that changes the made station first.
  void LogIn() {
    connection = Connect(clitest::kAdminName, clitest::kAdminPassword);
    if (connection == 0) throw std::runtime_error("login failed");
  }

  int32_t connection = 0;
};

#ifdef DEMO_SEED_DIR
// Every demo seed file loaded in the order the first start loads them.
class DemoStation : public SeededStation {
public:
  explicit DemoStation(Login login = Login::Admin) : SeededStation(DemoSeeds(DEMO_SEED_DIR), login) {}
};
#endif

}  // namespace qeltest
