// The measurement-only save under faults: with every write of the save failing in turn the station
// file holds all of the save or exactly what it held before, in a sound file; a failed run shows
// "Sikertelen mentés", prints nothing, keeps the form and its unsaved flag; the last failing write
// is the commit.
#include <dlfcn.h>

#include "CsakMeresStation.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SqliteStation.h"

namespace csakmeres_test {

TEST_F(CsakMeresPage, EveryFailingWriteLeavesAllOfTheSaveOrNoneAndTheLastIsTheCommit) {
  FillWithoutReplacementLog();
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  const int32_t connection = Db().GetConnection();
  const qeltest::SqliteStation file(station.File());
  const uint64_t untouched = file.Digest();
  const size_t results = All<dbs::noxknaplo::MERESI_EREDMENY>().size();
  std::vector<std::string> lastWindows;
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(connection);
  loop.operation = [&] {
    infos.clear();
    dm->aNyomtatExecute();
    return !printed.empty();
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
    EXPECT_EQ(0, Db().Depth());
    EXPECT_FALSE(Db().IsDisabled());
    EXPECT_FALSE(shared->IsBusy());
    if (completed) {
      // Ten types with their gas values, two limits each, three subjective results.
      EXPECT_EQ(results + 20, All<dbs::noxknaplo::MERESI_EREDMENY>().size());
      EXPECT_EQ(1u, printed.size());
      EXPECT_FALSE(shared->UnsavedData);
      return;
    }
    EXPECT_EQ(untouched, file.Digest()) << "write " << failed;
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(shared->UnsavedData);
    EXPECT_EQ("PV10", vcl::FromQt(frame->lRendszam->text()));
    EXPECT_TRUE(dm->aNyomtat->Enabled());
    ASSERT_FALSE(infos.empty()) << "write " << failed;
    EXPECT_EQ(0u, infos.back().find("Csak mérés|Hiba|Sikertelen mentés (")) << "write " << failed << ": " << infos.back();
    lastWindows.push_back(infos.back());
  };
  const int writes = loop.Run();
  ASSERT_GT(writes, 40);
  ASSERT_EQ(static_cast<size_t>(writes), lastWindows.size());
  // The run whose last write failed lost its commit.
  EXPECT_EQ("Csak mérés|Hiba|Sikertelen mentés (10054)", lastWindows.back());
}

}  // namespace csakmeres_test
