// Both replacement pages' save and print under faults: with every write of the save failing in
// turn the station file holds all of the save or exactly what it held before, in a sound file; a
// failed run keeps the reservation, prints nothing and ends with the failure window; the last
// failing write is the commit.
#include <dlfcn.h>

#include <stdexcept>

#include "PageSaveFaults.h"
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
  const long marks = Marks(), results = Results();
  const long rows = static_cast<long>(dm->MeresTipusok.size());
  std::vector<std::string> lastBoxes;
  qeltest::PageSaveFaults page;
  page.save = [&] {
    vcl::MessageBoxService::Instance().Reset();
    dm->UpdateActions(true);
    dm->aNyomtatExecute();
  };
  page.printed = &printed;
  page.completed = [&] {
    EXPECT_EQ(marks + 1, Marks());
    EXPECT_EQ(results + rows, Results());
    EXPECT_EQ(1u, Stored().size());
    ASSERT_FALSE(invoiced.empty());
    EXPECT_EQ(std::vector<std::string>{invoiced.back()}, receipts);
    EXPECT_EQ("", dm->FoglaltIglap);
  };
  page.failed = [&](int failed) {
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    EXPECT_TRUE(receipts.empty());
    EXPECT_EQ(held, dm->FoglaltIglap);
    ASSERT_FALSE(boxes.empty()) << "write " << failed;
    EXPECT_EQ(0u, boxes.back().text.rfind("Sikertelen mentés (", 0)) << boxes.back().text;
    lastBoxes.push_back(boxes.back().text);
  };
  const int writes = qeltest::FailEachWriteOfTheSave(QELCLI_TEST_CREATE_TOOL, station.File(), Db(), connection, page);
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
