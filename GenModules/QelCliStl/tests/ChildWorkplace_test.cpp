// A workplace in a child process that ends without freeing its station, as the kill loops' and the
// races' workplaces end when they hand their station over: the station stays for the test to read,
// and is gone once the test program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "QelTest.h"
#include "RunTool.h"
#include "UserStation.h"

namespace child_workplace_test {

constexpr const char* kNote = "CHILD_WORKPLACE_NOTE";

// Makes a station it never frees, says its folder and ends.
int LeaveAStation(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  auto* station = new clitest::UserStation();
  for (const char c : std::filesystem::path(station->File()).parent_path().string()) self.Send(c);
  self.Send('\n');
  return 0;
}
const bool kLeaveAStation = qeltest::RegisterChildRole("leave-a-station", LeaveAStation);

// Also the test program the next test runs: it notes the folder where the variable says.
TEST(ChildWorkplace, AStationAChildNeverFreedStaysForTheTestToRead) {
  qeltest::ChildProcess child("leave-a-station", {});
  std::string folder;
  for (char c = child.Receive(); c != 0 && c != '\n'; c = child.Receive()) folder += c;
  ASSERT_EQ(0, child.Wait());
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + clitest::kStationFile)) << folder;
  if (const char* note = std::getenv(kNote)) std::ofstream(note) << folder;
}

TEST(ChildWorkplace, ATestProgramLeavesNoFolderOfItsChildrenBehind) {
  const qeltest::TempDir notes("notes");
  qeltest::EnvGuard env;
  env.Set(kNote, notes.Path("folder").c_str());
  ASSERT_TRUE(qeltest::RunQuietly("/proc/self/exe",
                                  {"--gtest_filter=ChildWorkplace.AStationAChildNeverFreedStaysForTheTestToRead"}));
  const std::string folder = notes.Content("folder");
  ASSERT_FALSE(folder.empty()) << "the program noted no folder";
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " outlived the test program";
}

}  // namespace child_workplace_test
