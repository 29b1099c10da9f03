// Both replacement pages' save and print under faults: with every write of the save failing in
// turn the station file holds all of the save or exactly what it held before, in a sound file; a
// failed run keeps the reservation, prints nothing and ends with the failure window; the last
// failing write is the commit.
#include <dlfcn.h>

#include <stdexcept>

#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "ReplacementSaveStation.h"
#include "RunTool.h"
#include "SqliteStation.h"

namespace replacement_save_test {

class SaveFaults : public Save {};

TEST_P(SaveFaults, EveryFailingWriteLeavesAllOfTheSaveOrNoneAndTheLastIsTheCommit) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const std::string held = dm->FoglaltIglap;
  const qeltest::SqliteStation file(station.File());
  const uint64_t untouched = file.Digest();
  const long marks = Marks(), results = Results();
  const long rows = static_cast<long>(dm->MeresTipusok.size());
  std::vector<std::string> lastBoxes;
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(connection);
  loop.operation = [&] {
    vcl::MessageBoxService::Instance().Reset();
    dm->UpdateActions(true);
    dm->aNyomtatExecute();
    return !printed.empty();
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
    EXPECT_EQ(0, Db().Depth());
    EXPECT_FALSE(Db().IsDisabled());
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    if (completed) {
      EXPECT_EQ(marks + 1, Marks());
      EXPECT_EQ(results + rows, Results());
      EXPECT_EQ(1u, Stored().size());
      ASSERT_FALSE(invoiced.empty());
      EXPECT_EQ(std::vector<std::string>{invoiced.back()}, receipts);
      EXPECT_EQ("", dm->FoglaltIglap);
      return;
    }
    EXPECT_EQ(untouched, file.Digest()) << "write " << failed;
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(receipts.empty());
    EXPECT_EQ(held, dm->FoglaltIglap);
    ASSERT_FALSE(boxes.empty()) << "write " << failed;
    EXPECT_EQ(0u, boxes.back().text.rfind("Sikertelen mentés (", 0)) << boxes.back().text;
    lastBoxes.push_back(boxes.back().text);
  };
  const int writes = loop.Run();
  ASSERT_GT(writes, 10);
  ASSERT_EQ(static_cast<size_t>(writes), lastBoxes.size());
  // The run whose last write failed lost its commit.
  EXPECT_EQ("Sikertelen mentés (10054)", lastBoxes.back());
}

INSTANTIATE_TEST_SUITE_P(Profiles, SaveFaults, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Plaque") : std::string("ProofSheet");
                         });

}  // namespace replacement_save_test
