// The first-registration save under failing writes: every write of the store failed in turn leaves
// the whole certificate or nothing, on both profiles.
#include "FirstRegistrationFixture.h"

namespace firstreg {

INSTANTIATE_TEST_SUITE_P(Profiles, FirstRegistrationSave, ::testing::Values(false, true), ProfileName);

TEST_P(FirstRegistrationSave, EveryFailingWriteOfTheStoreLeavesAllOrNothing) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  const int headers = Headers();
  // A failed serial lets the save go on (the store takes one itself): the loop starts after it.
  const int serialWrites = 3;
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(station.connection, nth > 0 ? nth + serialWrites : 0, 10054)); };
  loop.operation = [&] {
    Press();
    Boxes();
    return Headers() != headers;
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
    EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
    if (completed) {
      EXPECT_EQ(headers + 1, Headers());
      EXPECT_EQ("\x01", SheetField("TAN_ELSOFORG"));
      EXPECT_EQ(ExpectedPrints(), prints);
      EXPECT_EQ(-1, Core().FCarLock);
      EXPECT_EQ(-1, Core().FSheetLock);
    } else {
      NothingStored(headers);
      EXPECT_NE("\x01", SheetField("TAN_ELSOFORG"));
    }
  };
  EXPECT_GT(loop.Run(), 10);
}

}  // namespace firstreg
