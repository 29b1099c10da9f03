// The in-memory rights of one account: the first record of a command wins, a repeated one can
// raise, and rights through roles are told apart from the account's own.
#include "QelMenu/UserRightHndlr.h"

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"

namespace {

_UserRight Right(int32_t cmd, int32_t apu) {
  _UserRight r;
  r.CmdId = cmd;
  r.UserId = 7;
  r.ApuId = apu;
  r.AppId = 0;
  return r;
}

TEST(UserRights, TheFirstRecordOfACommandDecidesWhetherItComesThroughARole) {
  UserRightHndlr h;
  h.AddRight(Right(1, 7), false);
  h.AddRight(Right(1, 50), false);
  h.AddRight(Right(2, 50), false);
  h.AddRight(Right(2, 7), false);
  EXPECT_TRUE(h.HasRight(1));
  EXPECT_FALSE(h.IsRoleRight(1));
  EXPECT_TRUE(h.IsRoleRight(2));
  EXPECT_FALSE(h.HasRight(3));
  EXPECT_FALSE(h.IsRoleRight(3));
  std::set<long> out{99};
  EXPECT_TRUE(h.GetRights(out, false));
  EXPECT_EQ(std::set<long>({1, 2}), out);
  EXPECT_TRUE(h.GetRights(out, true));
  EXPECT_EQ(std::set<long>({1}), out);
}

TEST(UserRights, ARepeatedCommandRaisesOnlyWhenAsked) {
  UserRightHndlr h;
  h.AddRight(Right(4, 7), false);
  try {
    h.AddRight(Right(4, 50), true);
    FAIL() << "nothing raised";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(15, e.GetCode());
    EXPECT_STREQ("UserRightHndlr::AddRight", e.GetPosition().function.c_str());
    EXPECT_NE(std::string::npos, std::string(e.what()).find('4'));
  }
  EXPECT_FALSE(h.IsRoleRight(4));
}

TEST(UserRights, ClearDropsEveryRecord) {
  UserRightHndlr h;
  h.AddRight(Right(5, 50), false);
  h.Clear();
  std::set<long> out;
  EXPECT_FALSE(h.GetRights(out, false));
  EXPECT_FALSE(h.HasRight(5));
  EXPECT_FALSE(h.IsRoleRight(5));
}

}  // namespace
