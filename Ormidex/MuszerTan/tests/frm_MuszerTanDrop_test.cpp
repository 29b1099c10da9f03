// The drop of a started test under faults: every write failing in turn leaves the station with all
// of the drop or none of it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "FailureLoop.h"
#include "FlowFrame.h"
#include "QelCliStl/FncLoader.h"
#include "RunTool.h"
#include "SaveStation.h"
#include "QelDbApi/QelDbFunctions.h"

namespace {

class MuszerTanDrop : public muszertanflow::FlowFrame {};

TEST_F(MuszerTanDrop, EveryFailingWriteLeavesAllOfTheDropOrNone) {
  PrepareA1();
  PassVisualChecks();
  StartTest();
  // The function is looked up in the module the loader holds, so the faults are armed inside that
  // loaded library and on this station's connection.
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  const std::string before = savetest::Fingerprint(host.station.File());
  const std::string sorszam = Map("SORSZAM");
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(host.connection, nth, nth > 0 ? 10054 : 0)); };
  // The boxes are emptied in each round. The drop counts as completed once BELSO_MERESAZON is
  // empty, because a refused one leaves it at N-1.
  loop.operation = [&] {
    f->qelsgAlapSetEditText(1, 1, "3");
    Boxes().Reset();
    return Map("BELSO_MERESAZON").empty();
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", host.station.File()})) << failed;
    // The fingerprint taken before the loop stays the reference for each failed round, so a
    // partial write left by one round would show in the next one too.
    const bool unchanged = before == savetest::Fingerprint(host.station.File());
    if (completed) {
      EXPECT_FALSE(unchanged) << "the completed drop is stored";
      return;
    }
    EXPECT_TRUE(unchanged) << "write " << failed;
    EXPECT_EQ(sorszam, Map("SORSZAM"));
    EXPECT_EQ("N-1", Map("BELSO_MERESAZON"));
  };
  EXPECT_LT(1, loop.Run());
}

}  // namespace
