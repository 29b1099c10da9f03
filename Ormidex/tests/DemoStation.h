// A station made from every demo seed file, the first administrator logged in.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "KindStation.h"
#include "QelCliStl/DbDescMap.h"
#include "RunTool.h"
#include "UserStation.h"

namespace ormidextest {

class DemoStation : public clitest::UserStation {
public:
  DemoStation() {
    std::vector<std::string> args;
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_SEED_DIR)) {
      if (!entry.path().string().ends_with(".demo.seed")) continue;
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

// The demo station hands frame 0 to the outside measuring program; a test that runs the frame
// itself blanks that setting.
inline bool RunFrameZeroHere(int32_t connection) {
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return false;
  kindtest::Change(*map.GetDescriptor("NOXKALAP"), "INFORMATION", "INF_ID", {{"INF_ID", "EXTERNAL_MODULE_ID"}},
                   "INF_DATA", "");
  return true;
}

}  // namespace ormidextest
