// The first registration's save and print under faults: with every write of the save failing in
// turn the station file holds all of the save or exactly what it held before, in a sound file; a
// failed run keeps the sheet held, prints nothing and ends with the failure window; the last
// failing write is the commit.
#include <dlfcn.h>

#include <stdexcept>

#include "ElsoForgStation.h"
#include "PageSaveFaults.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

namespace elsoforg_test {

TEST_F(ElsoForgPage, EveryFailingWriteLeavesAllOfTheSaveOrNoneAndTheLastIsTheCommit) {
  Fill();
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  const size_t results = All<dbs::noxknaplo::MERESI_EREDMENY>(22).size();
  std::vector<std::string> lastWindows;
  qeltest::PageSaveFaults page;
  page.save = [&] {
    infos.clear();
    vcl::MessageBoxService::Instance().Reset();
    dm->UpdateSaveState(true);
    dm->aNyomtatExecute();
  };
  page.printed = &printed;
  page.completed = [&] {
    EXPECT_EQ(1, Certificate().TAN_ELSOFORG);
    EXPECT_EQ(results + 12, All<dbs::noxknaplo::MERESI_EREDMENY>(22).size());
    ASSERT_FALSE(billed.empty());
    EXPECT_EQ(std::vector<std::string>{billed.back()}, receipts);
    EXPECT_EQ("", dm->FoglaltIglap);
  };
  page.failed = [&](int failed) {
    EXPECT_TRUE(receipts.empty());
    EXPECT_EQ("B0000010", dm->FoglaltIglap);
    // The failure's window: the save's, or the record's own box for a failure of the record.
    std::string last = infos.empty() ? std::string() : infos.back();
    for (const auto& box : vcl::MessageBoxService::Instance().Records())
      last += "|box " + box.caption + ": " + box.text;
    ASSERT_TRUE(last.find("Sikertelen mentés (") != std::string::npos || last.find("|box Hiba!: ") != std::string::npos)
        << "write " << failed << ": " << last;
    lastWindows.push_back(last);
  };
  const int writes =
      qeltest::FailEachWriteOfTheSave(QELCLI_TEST_CREATE_TOOL, station.File(), Db(), Db().GetConnection(), page);
  ASSERT_GT(writes, 10);
  ASSERT_EQ(static_cast<size_t>(writes), lastWindows.size());
  // The run whose last write failed lost its commit.
  EXPECT_NE(std::string::npos, lastWindows.back().find("Sikertelen mentés (10054)")) << lastWindows.back();
}

}  // namespace elsoforg_test
