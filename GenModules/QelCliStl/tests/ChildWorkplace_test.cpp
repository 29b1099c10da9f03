// A workplace in a child process that ends without freeing its station, as the kill loops' and the
// races' workplaces end when they hand their station over: the station stays for the test to read,
// and is gone once the test program ends. A workplace forked by the ready workplace is what a
// started one would be: its arguments, the test's environment of the moment, its own status, its
// pipes, the test as its parent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

constexpr const char* kSaid = "CHILD_WORKPLACE_SAID";
// The pid this program was loaded as: a workplace forked by the ready workplace has another.
const pid_t kLoadedAs = getpid();

std::string Line(qeltest::ChildProcess& child) {
  std::string line;
  for (char c = child.Receive(); c != 0 && c != '\n'; c = child.Receive()) line += c;
  return line;
}

// Says its arguments, the variable, its parent and whether it was forked; waits for a word and
// ends with its last argument as its status (50 when the test is gone).
int Report(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  std::string said;
  for (const std::string& arg : args) said += arg + ";";
  const char* value = std::getenv(kSaid);
  said += std::string(value ? value : "(none)") + ";" + std::to_string(getppid()) + ";" +
          (kLoadedAs == getpid() ? "loaded" : "forked") + "\n";
  for (const char c : said) self.Send(c);
  return self.Receive() == 0 ? 50 : std::stoi(args.back());
}
const bool kReport = qeltest::RegisterChildRole("report", Report);

std::string Expected(const std::vector<std::string>& args, const char* value) {
  std::string said;
  for (const std::string& arg : args) said += arg + ";";
  return said + (value ? value : "(none)") + ";" + std::to_string(getpid()) + ";forked";
}

TEST(ChildWorkplace, AForkedWorkplaceHasItsArgumentsTheTestsEnvironmentOfTheMomentAndItsStatus) {
  const struct {
    std::vector<std::string> args;
    const char* value;
    int status;
  } cases[] = {
      {{"a", "b c", "7"}, "one", 7},
      {{"0"}, nullptr, 0},
      {{"", "\xC3\xA9", "3"}, "two", 3},
      {{"again", "3"}, "two", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Expected(c.args, c.value));
    qeltest::EnvGuard env;
    env.Set(kSaid, c.value);
    qeltest::ChildProcess child("report", c.args);
    EXPECT_EQ(Expected(c.args, c.value), Line(child));
    child.Send('x');
    // Nothing but the workplace holds its end: it ends, the test reads the end.
    EXPECT_EQ(0, child.Receive());
    EXPECT_EQ(c.status, child.Wait());
  }
}

TEST(ChildWorkplace, AForkedWorkplaceKilledOrLeftEndsAsAStartedOneDoes) {
  {
    qeltest::ChildProcess child("report", {"9"});
    EXPECT_EQ(Expected({"9"}, nullptr), Line(child));
    child.Kill();
    EXPECT_EQ(128 + SIGKILL, child.Wait());
  }
  std::optional<qeltest::ChildProcess> left;
  left.emplace("report", std::vector<std::string>{"9"});
  Line(*left);
  qeltest::ChildProcess unknown("no such role", {});
  // The one left waiting is killed and waited for with its test's end.
  left.reset();
  EXPECT_EQ(99, unknown.Wait());
}

TEST(ChildWorkplace, TwoForkedWorkplacesAtOnceEachKeepTheirOwnPipes) {
  qeltest::ChildProcess first("report", {"first", "4"});
  qeltest::ChildProcess second("report", {"second", "5"});
  EXPECT_EQ(Expected({"second", "5"}, nullptr), Line(second));
  EXPECT_EQ(Expected({"first", "4"}, nullptr), Line(first));
  second.Send('x');
  EXPECT_EQ(5, second.Wait());
  first.Send('x');
  EXPECT_EQ(4, first.Wait());
}

// Starts a workplace of its own, passes its line up and ends with its status plus 10.
int StartAnother(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  qeltest::ChildProcess inner("report", {"inner", "6"});
  const std::string line = Line(inner);
  for (const char c : line + "\n") self.Send(c);
  inner.Send('x');
  const int status = inner.Wait();
  return line.find(";" + std::to_string(getpid()) + ";") == std::string::npos ? 1 : status + 10;
}
const bool kStartAnother = qeltest::RegisterChildRole("start-another", StartAnother);

TEST(ChildWorkplace, AForkedWorkplaceStartsItsOwnWorkplaces) {
  qeltest::ChildProcess child("start-another", {});
  const std::string line = Line(child);
  EXPECT_EQ(0u, line.rfind("inner;6;(none);", 0)) << line;
  EXPECT_EQ(16, child.Wait());
}

}  // namespace child_workplace_test
