// The editor's command set and the role cache on fresh stations of both layouts: a role is
// covered when the editor holds every command the role reaches.
#include "QelMenu/RoleRightDbHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "QelMenu/UserRightDbHndlr.h"
#include "RightsStation.h"

using righttest::Layout;
using righttest::RightsStation;

namespace {

// Checks a RoleRightDbHelper against a station built anew for each test, once per table layout.
// One test compares the editor's commands with those a role reaches; the other changes grants
// through separate UserRightDbHndlr objects and checks which helper call picks the change up.
class RoleRights : public ::testing::TestWithParam<Layout> {
protected:
  RoleRights() : station(GetParam()) { helper.SetDescription(&station.Desc()); }

  // Declared ahead of the helper, so it is built before its description is handed out and
  // destroyed after the helper.
  RightsStation station;
  RoleRightDbHelper helper;
};

TEST_P(RoleRights, ARoleIsCoveredWhenTheEditorHoldsEveryCommandItReaches) {
  ASSERT_TRUE(helper.SetUser(0, 102));  // holds 1, 2, 3 and 99
  EXPECT_TRUE(helper.HasUserRight(99));
  EXPECT_FALSE(helper.HasUserRight(5));
  struct Case {
    const char* name;
    long role;
    bool covered;
  };
  // Role 202 reaches 5, which account 102 lacks; 201 is a member of 202 and fails with it. A role
  // without commands leaves nothing to miss, while -1 is refused.
  const std::vector<Case> cases = {
      {"every command of the role is held", 203, true},
      {"a command of the role is missing", 202, false},
      {"a command of a role above it is missing", 201, false},
      {"a role without commands", 207, true},
      {"no role", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.covered, helper.IsRoleCovered(c.role));
  }
}

TEST_P(RoleRights, TheCacheIsRefreshedOnlyWhenAsked) {
  ASSERT_TRUE(helper.SetUser(0, 102));
  EXPECT_TRUE(helper.IsRoleCovered(203));
  UserRightDbHndlr role(&station.Desc(), 0, 203);
  // Written past the helper: the role now reaches 20 and the editor does not, yet the cached set
  // answers true until LoadRole.
  ASSERT_TRUE(role.WriteRights({20}, true));
  EXPECT_TRUE(helper.IsRoleCovered(203)) << "the cached set";
  EXPECT_TRUE(helper.LoadRole(203));
  EXPECT_FALSE(helper.IsRoleCovered(203));
  EXPECT_TRUE(helper.DropRole(203));
  EXPECT_FALSE(helper.DropRole(203));
  EXPECT_FALSE(helper.LoadRole(-1));

  UserRightDbHndlr editor(&station.Desc(), 0, 102);
  ASSERT_TRUE(editor.WriteRights({20}, true));
  EXPECT_TRUE(helper.SetUser(editor));
  EXPECT_TRUE(helper.HasUserRight(20));
  // The role was dropped above, so this answer needs a fresh read; by now the editor holds 20 as
  // well.
  EXPECT_TRUE(helper.IsRoleCovered(203));

  UserRightDbHndlr top(&station.Desc(), 0, 202);
  EXPECT_TRUE(helper.SetRoleRights(top));
  EXPECT_FALSE(helper.IsRoleCovered(202));

  EXPECT_FALSE(helper.SetUser(0, -1));
  EXPECT_FALSE(helper.HasUserRight(20));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, RoleRights, ::testing::Values(Layout::WithAppId, Layout::Older),
                         [](const auto& info) { return righttest::LayoutName(info.param); });

}  // namespace
