// The first-registration save under failing writes: every write of the store failed in turn leaves
// the whole certificate or nothing, on both profiles.
#include "FirstRegistrationFixture.h"

namespace firstreg {

INSTANTIATE_TEST_SUITE_P(Profiles, FirstRegistrationSave, ::testing::Values(false, true), ProfileName);

TEST_P(FirstRegistrationSave, EveryFailingWriteOfTheStoreLeavesAllOrNothing) {
  const int headers = Headers();
  const auto check = [&](bool completed, int) {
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
  EXPECT_GT(EachFailingSave(3, check), 10);
}

}  // namespace firstreg
