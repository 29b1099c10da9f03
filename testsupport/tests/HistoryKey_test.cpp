// The history station's key from what a plain station holds: two stations the creation tool makes
// at different moments and in different folders give one digest (a rebuilt tool or another working
// folder finds the history made before), and one more row gives another.
#include "HistoryStation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class HistoryKey : public ::testing::Test {
protected:
  // The settings of a benchmark's station (its folder, client configuration, first user) and the
  // seeds' clock, as the history station has them.
  void SetUp() override {
    ::setenv("QELDB_CREATE_TIME", "1797678000", 1);
    station = std::make_unique<qeltest::BenchStation>("/tmp/historykey", "QELDBCLI_LIBRARY", QELCLI_TEST_LIBRARY,
                                                      QELCLI_TEST_CREATE_TOOL);
    dir = station->Dir();
  }
  // A station made by the tool itself, never a copy.
  std::string Made(const std::string& name) {
    const std::string file = dir + "/" + name + "/station.db";
    fs::create_directories(fs::path(file).parent_path());
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {file}));
    return file;
  }
  static uint64_t Digest(const std::string& file) {
    uint64_t hash = 1469598103934665603ULL;
    qeltest::history_station::MixContent(hash, file);
    return hash;
  }
  std::unique_ptr<qeltest::BenchStation> station;
  std::string dir;
};

TEST_F(HistoryKey, FollowsWhatAPlainStationHoldsNotWhereOrWhenItWasMade) {
  const std::string first = Made("first");
  ::sleep(1);
  const std::string second = Made("elsewhere/second");
  EXPECT_EQ(Digest(first), Digest(second));
  // Read from another working folder, by a relative name.
  const fs::path before = fs::current_path();
  fs::current_path(fs::path(second).parent_path());
  EXPECT_EQ(Digest(first), Digest("station.db"));
  fs::current_path(before);
  // One row more: another history.
  const std::string seed = dir + "/extra.seed";
  std::ofstream(seed) << "database NOXKRAKT\ntable RAKTAR RAK_ID RAK_NEV\nrow 00000000000000000000099 Tobblet\n";
  ASSERT_TRUE(qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, {seed}, second));
  EXPECT_NE(Digest(first), Digest(second));
}

}  // namespace
