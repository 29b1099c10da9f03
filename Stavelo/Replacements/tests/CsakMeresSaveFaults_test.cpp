// The measurement-only save under faults: with every write of the save failing in turn the station
// file holds all of the save or exactly what it held before, in a sound file; a failed run shows
// "Sikertelen mentés", prints nothing, keeps the form and its unsaved flag; the last failing write
// is the commit.
#include <dlfcn.h>

#include "CsakMeresStation.h"
#include "PageSaveFaults.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

namespace csakmeres_test {

TEST_F(CsakMeresPage, EveryFailingWriteLeavesAllOfTheSaveOrNoneAndTheLastIsTheCommit) {
  FillWithoutReplacementLog();
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  const size_t results = All<dbs::noxknaplo::MERESI_EREDMENY>().size();
  std::vector<std::string> lastWindows;
  qeltest::PageSaveFaults page;
  page.save = [&] {
    infos.clear();
    dm->aNyomtatExecute();
  };
  page.printed = &printed;
  page.completed = [&] {
    EXPECT_FALSE(shared->IsBusy());
    // Ten types with their gas values, two limits each, three subjective results.
    EXPECT_EQ(results + 20, All<dbs::noxknaplo::MERESI_EREDMENY>().size());
    EXPECT_EQ(1u, printed.size());
    EXPECT_FALSE(shared->UnsavedData);
  };
  page.failed = [&](int failed) {
    EXPECT_FALSE(shared->IsBusy());
    EXPECT_TRUE(shared->UnsavedData);
    EXPECT_EQ("PV10", vcl::FromQt(frame->lRendszam->text()));
    EXPECT_TRUE(dm->aNyomtat->Enabled());
    ASSERT_FALSE(infos.empty()) << "write " << failed;
    EXPECT_EQ(0u, infos.back().find("Csak mérés|Hiba|Sikertelen mentés ("))
        << "write " << failed << ": " << infos.back();
    lastWindows.push_back(infos.back());
  };
  const int writes =
      qeltest::FailEachWriteOfTheSave(QELCLI_TEST_CREATE_TOOL, station.File(), Db(), Db().GetConnection(), page);
  ASSERT_GT(writes, 40);
  ASSERT_EQ(static_cast<size_t>(writes), lastWindows.size());
  // The run whose last write failed lost its commit.
  EXPECT_EQ("Csak mérés|Hiba|Sikertelen mentés (10054)", lastWindows.back());
}

}  // namespace csakmeres_test
