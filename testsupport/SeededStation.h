// The stations module and frame tests start from, one maker per kind: the creation tool's station
// with the seed files of a folder loaded, and the demo station as the first start makes it; both
// with the first administrator logged in unless the test logs in its own way. The plain station
// with no seeds is clitest::UserStation itself. Throw when a step fails, so that they can be
// members of fixtures. Need QELCLI_TEST_CREATE_TOOL and the client layer's station makers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoSeeds.h"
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

#ifdef DEMO_SEED_DIR
// Every demo seed file loaded in the order the first start loads them.
class DemoStation : public SeededStation {
public:
  explicit DemoStation(Login login = Login::Admin) : SeededStation(DemoSeeds(DEMO_SEED_DIR), login) {}
};
#endif

}  // namespace qeltest
