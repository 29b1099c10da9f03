// The logged-in user's rights on fresh stations of both layouts of the rights table space: own
// grants, roles to any depth, disabled and missing commands, applications, Public commands,
// membership cycles and failures of a nested role level.
#include "AppRight/AppRightClass.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RightsStation.h"

using righttest::Layout;
using righttest::RightsStation;

namespace {

// Loads AppRightClass from seeded stations and compares the commands it reports with the expected
// sets. Each TEST_P runs once for the layout with APP_ID columns and once for the older one
// without them, and expectations split where that column matters. Held turns the yes-or-no answers
// of HasRight into a set, so an extra right is noticed as well as a missing one.
constexpr int32_t kUserLink = 10002;

// Every command number a fixture uses, and some it does not.
const std::vector<long> kProbes = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 99, 100, 202};

// Only numbers in kProbes are asked, so a command added to the seeds must be added there too, or a
// wrongly held one goes unseen.
std::set<long> Held(const AppRightClass& rights) {
  std::set<long> held;
  for (const long n : kProbes)
    if (rights.HasRight(n)) held.insert(n);
  return held;
}

class AppRights : public ::testing::TestWithParam<Layout> {
protected:
  bool Older() const { return GetParam() == Layout::Older; }
};

TEST_P(AppRights, LoadsTheEnabledCommandsOfTheAccountAndOfEveryRoleItReaches) {
  RightsStation station(GetParam());
  // heldOlder counts only when differs is set; otherwise its empty set is ignored and both layouts
  // must give held. Account 104 with application 0 holds {6}, but {1, 6, 8, 9} in the older
  // layout, where rows cannot be told apart by application.
  struct Case {
    const char* name;
    long user;
    long app;
    std::set<long> held;
    std::set<long> heldOlder;  // where the older layout differs
    bool differs = false;
  };
  const std::vector<Case> cases = {
      {"an account without rows holds nothing", 100, 0, {}, {}},
      {"a role two levels up grants through the role between", 101, 0, {5}, {}},
      {"disabled and missing commands are not held, directly or through a role; a command held twice counts once",
       102,
       0,
       {1, 3},
       {}},
      {"a membership cycle ends and every role on it adds its grants", 103, 0, {6, 7}, {}},
      {"rows of another application are neither grants nor memberships", 104, 0, {6}, {1, 6, 8, 9}, true},
      {"the rows of the application asked for count", 104, 2, {1, 8, 9}, {1, 6, 8, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRightClass rights;
    EXPECT_TRUE(rights.Load(station.Map(), c.user, false, c.app));
    EXPECT_EQ(Older() && c.differs ? c.heldOlder : c.held, Held(rights));
  }
}

TEST_P(AppRights, TheAllRightsFlagAnswersEveryNumberWithAnEmptySet) {
  RightsStation station(GetParam());
  AppRightClass rights;
  EXPECT_FALSE(rights.HasRight(-1));
  // Account 100 has no rows of its own, so every yes below comes from the flag alone, even for
  // numbers that no command has.
  ASSERT_TRUE(rights.Load(station.Map(), 100, true, 0));
  for (const long n : {-1L, 0L, 1L, 2L, 99L, 123456L}) EXPECT_TRUE(rights.HasRight(n)) << n;
}

TEST_P(AppRights, ASecondLoadStartsFromAnEmptySet) {
  RightsStation station(GetParam());
  AppRightClass rights;
  ASSERT_TRUE(rights.Load(station.Map(), 102, false, 0));
  // 102 holds {1, 3} and 101 holds {5}; anything left from the first load would show up in the
  // comparison.
  ASSERT_TRUE(rights.Load(station.Map(), 101, false, 0));
  EXPECT_EQ(std::set<long>({5}), Held(rights));
}

TEST_P(AppRights, EnabledPublicCommandsAreHeldWithoutAGrant) {
  RightsStation station(GetParam(), righttest::Fixtures::RightsAndPublic);
  AppRightClass rights;
  ASSERT_TRUE(rights.Load(station.Map(), 100, false, 0));
  // 11 is Public but disabled; 12 belongs to application 2, which only the older layout cannot tell.
  EXPECT_EQ(Older() ? std::set<long>({10, 12}) : std::set<long>({10}), Held(rights));
  ASSERT_TRUE(rights.Load(station.Map(), 101, false, 0));
  EXPECT_EQ(Older() ? std::set<long>({5, 10, 12}) : std::set<long>({5, 10}), Held(rights));
}

TEST_P(AppRights, WithoutTheRightsTableSpaceTheLoadFails) {
  RightsStation station(GetParam());
  DbDescMap other;
  station.OpenSecond(other);
  // This map has a working, logged-in connection but never opened APPRIGHT, so the load fails for
  // the missing table space and not for the login.
  DbDescMap bare;
  bare.SetConnection(other.GetConnection());
  AppRightClass rights;
  EXPECT_FALSE(rights.Load(bare, 102, false, 0));
  EXPECT_FALSE(rights.Load(static_cast<DbDescMap*>(nullptr), 102, false, 0));
  EXPECT_FALSE(rights.HasRight(1));
}

TEST_P(AppRights, ARoleLevelThatCannotBeReadFailsTheWholeLoad) {
  RightsStation station(GetParam());
  struct Case {
    const char* name;
    int32_t failingMember;
  };
  // 101 is in 201, which is in 202 (holding 5).
  const std::vector<Case> cases = {
      {"the memberships of the account itself", 101},
      {"the memberships of a role one level down", 201},
      {"the memberships of the role at the top", 202},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one case only: its destructor puts the real calls back, so the next case starts
    // clean and the load after the loop reads the same station undisturbed.
    righttest::FailingCalls failing;
    failing.FailList(kUserLink, c.failingMember, 10011);
    AppRightClass rights;
    // Even a failure at the top role, after lower levels were read, must give false; a partial set
    // would look like a user with fewer rights.
    EXPECT_FALSE(rights.Load(station.Map(), 101, false, 0));
  }
  AppRightClass rights;
  EXPECT_TRUE(rights.Load(station.Map(), 101, false, 0));
  EXPECT_TRUE(rights.HasRight(5));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, AppRights, ::testing::Values(Layout::WithAppId, Layout::Older),
                         [](const auto& info) { return righttest::LayoutName(info.param); });

}  // namespace
