// The rights storage on fresh stations of both layouts: loading through roles to any depth,
// the writers of grants and memberships, and their transaction levels.
#include "QelMenu/UserRightDbHndlr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "QelCliStl/DbDescError.h"
#include "RightsStation.h"

using righttest::Layout;
using righttest::RightsStation;
using Row = RightsStation::Row;

namespace {

// Runs UserRightDbHndlr against a station built for each test and compares what a call returns,
// the rows left in RIGHTS and USERLINK, and the commands the handler holds afterwards. A second
// DbDescMap plays another workplace, and FailingCalls makes a chosen insert fail so that the
// transaction tests can see what survives. Expected values differ per layout, because the older
// one cannot tell the rows of two applications apart.
constexpr int32_t kRights = 10001;
constexpr int32_t kUserLink = 10002;

// Includes the commands held through roles, since directOnly is false.
std::set<long> Held(const UserRightDbHndlr& h) {
  std::set<long> out;
  h.GetRights(out, false);
  return out;
}

// Rows of `rows` whose second column is one of `values`.
size_t CountWith(const std::vector<Row>& rows, const std::set<long>& values) {
  return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return values.count(r[1]); }));
}

class RightsStorage : public ::testing::TestWithParam<Layout> {
protected:
  RightsStorage() : station(GetParam()) {}
  bool Older() const { return GetParam() == Layout::Older; }
  long App() const { return Older() ? -1 : 0; }
  // The row as the station lists it: R(100, 21) is {100, 21, 0} with the application column and
  // {100, 21, -1} in the older layout.
  Row R(long apu, long second) const { return {apu, second, App()}; }

  RightsStation station;
};

TEST_P(RightsStorage, LoadsTheOwnRowsAndThoseOfEveryRoleReached) {
  struct Case {
    const char* name;
    long user;
    long app;
    std::set<long> held;
    std::set<long> heldOlder;
    std::set<long> throughRoles;  // held only through a role
    std::set<long> direct;        // held only directly
  };
  // For 102 only command 99 is checked as direct: 1 and 3 have a row of the account and one of
  // role 203, and which of the two records is kept is not asserted. Account 104 shows the layouts
  // parting: application 0 gives {6}, but the older layout adds 1, 8 and 9, which belong to
  // application 2.
  const std::vector<Case> cases = {
      {"an account without rows loads empty", 100, 0, {}, {}, {}, {}},
      {"a role two levels up is read too", 101, 0, {5}, {5}, {5}, {}},
      {"commands are not looked up; a command granted twice is held once",
       102,
       0,
       {1, 2, 3, 99},
       {1, 2, 3, 99},
       {},
       {99}},
      {"a membership cycle ends", 103, 0, {6, 7}, {6, 7}, {6, 7}, {}},
      {"rows of another application do not count", 104, 0, {6}, {1, 6, 8, 9}, {}, {6}},
      {"rows of the application asked for count", 104, 2, {1, 8, 9}, {1, 6, 8, 9}, {9}, {1, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserRightDbHndlr h(&station.Desc(), c.app, c.user);
    EXPECT_TRUE(h.IsLoaded());
    EXPECT_EQ(c.user, h.GetUserId());
    EXPECT_EQ(Older() ? c.heldOlder : c.held, Held(h));
    for (const long cmd : c.throughRoles) EXPECT_TRUE(h.IsRoleRight(cmd)) << cmd;
    for (const long cmd : c.direct) EXPECT_FALSE(h.IsRoleRight(cmd)) << cmd;
  }
}

TEST_P(RightsStorage, WritesACommandListedTwiceOnce) {
  UserRightDbHndlr h(&station.Desc(), 0, 100);
  // Three ids, two rows: the repeated 20 is neither appended again nor raised as an error, and the
  // handler holds the new commands without a separate Load.
  EXPECT_TRUE(h.WriteRights({20, 20, 21}, true));
  EXPECT_EQ(2u, CountWith(station.Rows("RIGHTS"), {20, 21}));
  EXPECT_EQ(std::set<long>({20, 21}), Held(h));
  // A command already granted appends no row, and the result tells just that.
  EXPECT_FALSE(h.WriteRights({20}, true));
  EXPECT_TRUE(h.WriteRights({20, 20}, false));
  const std::vector<Row> rows = station.Rows("RIGHTS");
  EXPECT_EQ(0u, CountWith(rows, {20}));
  // Revoking 20 must leave the neighbouring grant of 21 in place.
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), R(100, 21)));
  EXPECT_EQ(std::set<long>({21}), Held(h));
}

TEST_P(RightsStorage, RevokingARightHeldThroughARoleDeletesNothing) {
  UserRightDbHndlr h(&station.Desc(), 0, 101);
  const std::vector<Row> before = station.Rows("RIGHTS");
  // Account 101 has 5 only through its roles. A revoke touches the account's own rows, so there is
  // nothing to delete and the right stays.
  EXPECT_FALSE(h.WriteRights({5}, false));
  EXPECT_EQ(before, station.Rows("RIGHTS"));
  EXPECT_TRUE(h.HasRight(5));
  EXPECT_TRUE(h.IsRoleRight(5));
}

TEST_P(RightsStorage, LinksAreAddedAndRemovedOnceAndTheHandlerReloads) {
  UserRightDbHndlr h(&station.Desc(), 0, 101);
  const std::vector<Row> before = station.Rows("USERLINK");
  EXPECT_FALSE(h.AddLinks({201}, false)) << "an existing membership";
  EXPECT_FALSE(h.RemoveLinks({202}, false)) << "a missing membership";
  EXPECT_EQ(before, station.Rows("USERLINK"));

  EXPECT_TRUE(h.AddLinks({203, 203}, false));
  EXPECT_EQ(before.size() + 1, station.Rows("USERLINK").size());
  // Role 203 brings 1, 2 and 3 next to the 5 held before; the handler has read them after the
  // write without being asked.
  EXPECT_EQ(std::set<long>({1, 2, 3, 5}), Held(h));
  EXPECT_TRUE(h.RemoveLinks({203}, false));
  EXPECT_EQ(before, station.Rows("USERLINK"));
  EXPECT_EQ(std::set<long>({5}), Held(h));

  // As a role, the ids are the members.
  UserRightDbHndlr role(&station.Desc(), 0, 202);
  EXPECT_TRUE(role.AddLinks({100}, true));
  const std::vector<Row> rows = station.Rows("USERLINK");
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), R(100, 202)));
  UserRightDbHndlr member(&station.Desc(), 0, 100);
  // Account 100 had no rights of its own; as a member of 202 it now gets 5. A new handler is
  // needed to see it, as `role` is loaded for 202.
  EXPECT_EQ(std::set<long>({5}), Held(member));
  EXPECT_TRUE(role.RemoveLinks({100}, true));
  EXPECT_EQ(before, station.Rows("USERLINK"));
}

TEST_P(RightsStorage, GetLinksListsRolesOrMembersOfTheApplication) {
  struct Case {
    const char* name;
    long account;
    long app;
    bool asRole;
    std::vector<long> links;
    std::vector<long> linksOlder;
  };
  const std::vector<Case> cases = {
      {"the members of a role", 202, 0, true, {201}, {201}},
      {"the roles of a member", 201, 0, false, {202}, {202}},
      {"a role in a cycle with itself", 205, 0, true, {103, 205, 206}, {103, 205, 206}},
      {"memberships of another application", 104, 0, false, {}, {204}},
      {"memberships of the application asked for", 104, 2, false, {204}, {204}},
      {"members of a role in another application", 204, 0, true, {}, {104}},
      {"members of a role in the application asked for", 204, 2, true, {104}, {104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserRightDbHndlr h(&station.Desc(), c.app, c.account);
    // Starts with a stray 42, so the comparison also shows that GetLinks empties the list, even
    // where no link is found.
    std::vector<long> out{42};
    const std::vector<long>& expected = Older() ? c.linksOlder : c.links;
    EXPECT_EQ(!expected.empty(), h.GetLinks(out, c.asRole));
    // The order of the links is not part of what is tested.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(expected, out);
  }
}

TEST_P(RightsStorage, DeleteCommandRightsRemovesTheGrantsOfEveryAccountRoleAndApplication) {
  UserRightDbHndlr h(&station.Desc(), 0, 102);
  const std::vector<Row> before = station.Rows("RIGHTS");
  const size_t listed = CountWith(before, {1, 3});
  // Two rows each for 102 and 203 and one for 104 make five; the last shows that the application
  // is not looked at.
  ASSERT_EQ(5u, listed);  // 102 and 203 both, 104 in application 2
  EXPECT_TRUE(h.DeleteCommandRights({1, 3, 1}));
  const std::vector<Row> after = station.Rows("RIGHTS");
  EXPECT_EQ(0u, CountWith(after, {1, 3}));
  EXPECT_EQ(before.size() - listed, after.size());
  EXPECT_TRUE(h.HasRight(1)) << "the handler is not reloaded";
  EXPECT_FALSE(h.DeleteCommandRights({77}));
  EXPECT_FALSE(h.DeleteCommandRights({}));
  EXPECT_EQ(after, station.Rows("RIGHTS"));
}

TEST_P(RightsStorage, SetUserReadsOnlyForAnotherAccountOrWhenForced) {
  UserRightDbHndlr h(&station.Desc(), 0, 102);
  DbDescMap second;
  station.OpenSecond(second);
  UserRightDbHndlr other(second.GetDescriptor("APPRIGHT"), 0, 102);
  // Written through the second map, so `h` has no way to know of command 20 until it reads again.
  ASSERT_TRUE(other.WriteRights({20}, true));

  EXPECT_TRUE(h.SetUser(102));
  EXPECT_FALSE(h.HasRight(20)) << "the account loaded already is not read again";
  // With -1 for both, application and account stay as they are and the call still succeeds.
  EXPECT_TRUE(h.SetUser(-1, -1, false));
  EXPECT_EQ(102, h.GetUserId());
  // Same account, but forced: only now does 20 appear.
  EXPECT_TRUE(h.SetUser(-1, 102, true));
  EXPECT_TRUE(h.HasRight(20));
  EXPECT_TRUE(h.SetUser(101));
  EXPECT_EQ(std::set<long>({5}), Held(h));

  h.Close();
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_FALSE(h.HasRight(5));
  // The account id is the one held before Close, so Open has to read even though the account does
  // not change.
  EXPECT_TRUE(h.Open(&station.Desc(), 0, 101)) << "reopened for the account held before";
  EXPECT_TRUE(h.IsLoaded());
  EXPECT_TRUE(h.HasRight(5));
}

TEST_P(RightsStorage, AWriterInsideAnotherTransactionLeavesItsEndToTheOwner) {
  // The rollback round comes first because it leaves the station as it was; after a committed
  // round the grant of 20 would exist already and WriteRights would return false.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "the owner commits" : "the owner rolls back");
    DbDescMap second;
    station.OpenSecond(second);
    const std::vector<Row> before = station.Rows("RIGHTS");
    ASSERT_TRUE(station.Map().BeginTrans("KULSO"));
    UserRightDbHndlr h(&station.Desc(), 0, 100);
    EXPECT_TRUE(h.WriteRights({20}, true));
    EXPECT_TRUE(h.AddLinks({203}, false));
    EXPECT_TRUE(h.HasRight(20));
    EXPECT_EQ(before, RightsStation::Rows(second, "RIGHTS")) << "another workplace sees nothing yet";
    // An end result of 0 shows that neither writer closed the transaction it had joined.
    EXPECT_EQ(0, station.Map().TransactionEnd(commit)) << "the transaction is still the owner's";
    EXPECT_EQ(commit ? before.size() + 1 : before.size(), RightsStation::Rows(second, "RIGHTS").size());
    // One membership in 203 is there from the start and is subtracted: 2 - 1 after the commit, 1 -
    // 1 after the rollback.
    EXPECT_EQ(commit ? 1u : 0u, CountWith(RightsStation::Rows(second, "USERLINK"), {203}) - 1);
  }
}

TEST_P(RightsStorage, AWriterFailingInItsOwnTransactionLeavesNothing) {
  struct Case {
    const char* name;
    int32_t table;
    size_t offset;  // of the id in the row whose insert fails
    int32_t value;
    bool asRole;
  };
  // The offset picks the column of the failing id. Roles and commands stand in the second column,
  // at 4; when the account is the role, the ids are members and stand in the first, at 0.
  const std::vector<Case> cases = {
      {"grants", kRights, 4, 21, false},
      {"memberships", kUserLink, 4, 205, false},
      {"members of a role", kUserLink, 0, 207, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Row> rights = station.Rows("RIGHTS"), links = station.Rows("USERLINK");
    UserRightDbHndlr h(&station.Desc(), 0, 100);
    righttest::FailingCalls failing;
    // The first id of each list goes in and the second fails, so unchanged rows prove that the
    // first was taken back.
    failing.FailInsert(c.table, c.offset, c.value, 10006);
    if (c.table == kRights)
      EXPECT_THROW(h.WriteRights({20, 21}, true), DbDescError);
    else
      EXPECT_THROW(h.AddLinks({203, c.value}, c.asRole), DbDescError);
    EXPECT_EQ(rights, station.Rows("RIGHTS"));
    EXPECT_EQ(links, station.Rows("USERLINK"));
    // Beginning succeeds only if the failed writer has ended its own transaction; the next line
    // closes this one for the following case.
    EXPECT_TRUE(station.Map().BeginTrans("UTANA")) << "no transaction was left open";
    station.Map().EndTrans(false);
  }
}

TEST_P(RightsStorage, AJoinedWriterThatFailsMakesTheOwnersCommitFail) {
  const std::vector<Row> before = station.Rows("RIGHTS");
  ASSERT_TRUE(station.Map().BeginTrans("KULSO"));
  UserRightDbHndlr h(&station.Desc(), 0, 100);
  EXPECT_TRUE(h.WriteRights({20}, true));
  {
    righttest::FailingCalls failing;
    failing.FailInsert(kRights, 4, 21, 10006);
    EXPECT_THROW(h.WriteRights({21}, true), DbDescError);
  }
  // The failed writer could not end a transaction it had joined, only spoil it: the commit returns
  // a code other than 0, and the grant of 20 that had succeeded is gone too.
  EXPECT_EQ(10009, station.Map().TransactionEnd(true));
  EXPECT_EQ(before, station.Rows("RIGHTS"));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, RightsStorage, ::testing::Values(Layout::WithAppId, Layout::Older),
                         [](const auto& info) { return righttest::LayoutName(info.param); });

}  // namespace
