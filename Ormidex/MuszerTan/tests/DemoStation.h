// A station made from every demo seed file, the first administrator logged in.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunTool.h"
#include "UserStation.h"

namespace muszertantest {

// Builds the station by running the create tool once over the demo seeds, then logs the
// administrator in. Either step failing throws, so a constructed object holds a non-zero
// connection for tests to use.
class DemoStation : public clitest::UserStation {
public:
  DemoStation() {
    std::vector<std::string> args;
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_SEED_DIR)) {
      if (!entry.path().string().ends_with(".demo.seed")) continue;
      // The flag is repeated for each seed file, and the station's own file comes last.
      args.push_back("--seed");
      args.push_back(entry.path().string());
    }
    args.push_back(File());
    if (!qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, args)) throw std::runtime_error("seeding failed");
    connection = Connect(clitest::kAdminName, clitest::kAdminPassword);
    if (connection == 0) throw std::runtime_error("login failed");
  }
  int32_t connection = 0;
};

}  // namespace muszertantest
