// The rights editor's logic on a fresh station with the accounts and roles of the rights tests:
// when an account may be saved, and what the key filter lets into the name and password boxes.
#include "AppRightFrame/AppRightsEditor.h"

#include <gtest/gtest.h>

#include <set>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmUsers.h"
#include "QelMenuDb/MenuItemDbHndlr.h"
#include "QelUtils/QelExcept.h"
#include "RightsStation.h"
#include "TestStation.h"

using righttest::Fixtures;
using righttest::Layout;
using righttest::LogsIn;
using righttest::RightsStation;

namespace apprightseditor_test {

// Runs AppRightsEditor against a freshly made station and checks both its answers and what reaches
// the database. The first fixture covers the account form: set a mode, raise change flags with
// NoteDataChange or FilterKey, then ask CanSave or call Store. The EditorRights fixture further
// down adds a seeded menu and follows another path: OpenRights for a logged-in account,
// SelectAccount, then Grant or ApplyRoleLinks. Results of that path are read back with
// station.Granted and station.Links, which query the tables themselves, so a wrong write shows
// even if the editor's own state looks right.
class AppRightsEditorTest : public ::testing::Test {
protected:
  AppRightsEditorTest() { users.Open(station.Map(), true, false); }

  // Declaration order matters: the station is built first and destroyed last, so its connection
  // outlives the users table and the editor that work through it.
  RightsStation station{Layout::WithAppId, Fixtures::AccountsOnly};
  RdmUsers users;
  AppRightsEditor editor{users};
};

// Each row gives the mode, the change flags, the typed name, password and confirmation, and the
// account being edited, with -1 for one not stored yet. The account id is what lets URES keep its
// own name: with 100 the match is the account itself, while a new user (-1) called URES is
// refused. The row with "tag" shows that names are compared without regard to case.
TEST_F(AppRightsEditorTest, SaveRuleAsATable) {
  using Mode = AppRightsEditor::Mode;
  using Entry = AppRightsEditor::Entry;
  struct Case {
    const char* name;
    Mode mode;
    bool dataChanged, passwordChanged;
    Entry entry;
    int32_t account;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"nothing changed", Mode::Browse, false, false, {"URES", "", ""}, 100, false},
      {"new user without password", Mode::NewUser, true, false, {"UJ", "", ""}, -1, false},
      {"new user, confirmation differs", Mode::NewUser, true, true, {"UJ", "ABC", "ABD"}, -1, false},
      {"new user, confirmation matches", Mode::NewUser, true, true, {"UJ", "ABC", "ABC"}, -1, true},
      {"new user named like an account", Mode::NewUser, true, true, {"URES", "ABC", "ABC"}, -1, false},
      {"new role with a name only", Mode::NewRole, true, false, {"UJSZEREP", "", ""}, -1, true},
      {"new role named like a role", Mode::NewRole, true, false, {"SZEREP1", "", ""}, -1, false},
      {"rename to its own name", Mode::Browse, true, false, {"URES", "", ""}, 100, true},
      {"rename to another's name, other case", Mode::Browse, true, false, {"tag", "", ""}, 100, false},
      {"emptied name", Mode::Browse, true, false, {"", "", ""}, 100, false},
      {"only the disabled box", Mode::Browse, true, false, {"URES", "", ""}, 100, true},
      {"changed password, confirmation differs", Mode::Browse, false, true, {"URES", "X", "Y"}, 100, false},
      {"changed password emptied", Mode::Browse, false, true, {"URES", "", ""}, 100, false},
      {"changed password confirmed", Mode::Browse, false, true, {"URES", "X1", "X1"}, 100, true},
      {"changed password keeping stars", Mode::Browse, false, true, {"URES", "*****X1", "*****X1"}, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each row, so that no mode or change flag carries over from the row before.
    AppRightsEditor e(users);
    e.SetMode(c.mode);
    if (c.dataChanged) e.NoteDataChange();
    // Typing into the password box is how the password flag gets raised; the key itself is
    // irrelevant, since the entry is passed separately to CanSave.
    if (c.passwordChanged) e.FilterKey('A', AppRightsEditor::Box::Password);
    EXPECT_EQ(c.allowed, e.CanSave(c.entry, c.account));
  }
}

TEST(AppRightsEditorInit, AFailureIsReportedWithCodeModuleProcedureAndLine) {
  const QelExceptBaseArg e(8, QelErrPos("GenModules/Valami", "Valami::Init", 42), StrVector("X"));
  const std::string text = AppRightsEditor::InitFailureText(e);
  // The expected tail is a separator of 49 dashes, then code, module, procedure and line, each
  // after a tab. The message in front is taken from what(), so the test pins the layout without
  // fixing the wording of error 8.
  const std::string tail =
      "\n" + std::string(49, '-') +
      "\nKiegészítő információk:\nHibakód:\t8\nModul:\tGenModules/Valami\nEljárás:\tValami::Init\nSor:\t42";
  EXPECT_EQ(std::string(e.what()) + tail, text);
}

TEST_F(AppRightsEditorTest, KeyFilterPassesCapitalsDigitsAndDotOnly) {
  std::string typed;
  // The loop goes byte by byte, so an accented letter may reach the filter as several keys, each
  // of which has to be dropped. Lower case letters come back as capitals, and backspace passes so
  // that the boxes stay editable.
  for (char key : std::string("abc é-.9Z\b")) typed += editor.FilterKey(key, AppRightsEditor::Box::Name).key;
  std::string kept;
  // A dropped key comes back as 0, which std::string would store as a real character, so the zeros
  // are taken out before comparing.
  for (char k : typed)
    if (k) kept += k;
  EXPECT_EQ("ABC.9Z\b", kept) << "space, accented letters and '-' dropped";
  EXPECT_TRUE(editor.DataChanged());
  // Keys typed in the name box must leave the password flag alone; otherwise a plain rename would
  // demand a confirmed password.
  EXPECT_FALSE(editor.PasswordChanged());
  editor.FilterKey('x', AppRightsEditor::Box::Password);
  EXPECT_TRUE(editor.PasswordChanged());
}

TEST_F(AppRightsEditorTest, EscapeCancelsOnlyWithPendingInputAndIsDroppedAlways) {
  // Key 27 is Escape. The result has two parts: key is 0 because no box should receive the
  // character, and cancel tells whether there was input to throw away.
  const auto esc = [&] { return editor.FilterKey(27, AppRightsEditor::Box::Name); };
  EXPECT_FALSE(esc().cancel);
  EXPECT_EQ(0, esc().key);
  editor.FilterKey('A', AppRightsEditor::Box::Name);
  EXPECT_TRUE(esc().cancel);
  editor.ClearChanges();
  EXPECT_FALSE(esc().cancel);
  editor.SetMode(AppRightsEditor::NewRole);
  EXPECT_TRUE(esc().cancel) << "a new account is pending input";
  editor.SetMode(AppRightsEditor::Browse);
  // The mode goes back to Browse first, because a new-account mode alone counts as pending and
  // would hide whether the loading flag works.
  editor.SetLoading(true);
  editor.NoteDataChange();
  EXPECT_FALSE(esc().cancel) << "changes while loading do not count";
}

// Stores what was typed in `mode`, as the frame does after the key filter.
int32_t Save(AppRightsEditor& e, AppRightsEditor::Mode mode, const AppRightsEditor::Entry& entry, bool disabled,
             int32_t account, bool passwordTyped) {
  // The flags are raised anew on every call because a successful Store leaves nothing pending.
  // With passwordTyped false the password boxes count as untouched, whatever text the entry
  // carries in them.
  e.SetMode(mode);
  e.NoteDataChange();
  if (passwordTyped) e.FilterKey('A', AppRightsEditor::Box::Password);
  return e.Store(entry, disabled, account);
}

// One account is taken through creation, rename, password change and disabling, and after each
// step a real login shows which password the station accepts. The steps build on each other: the
// id returned by the first Store is the account of the later ones.
TEST_F(AppRightsEditorTest, StoredAccountsLogInWithTheirPasswordOnly) {
  const int32_t id = Save(editor, AppRightsEditor::NewUser, {"UJFELH", "TITOK1", "TITOK1"}, false, -1, true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(AppRightsEditor::Browse, editor.GetMode());
  EXPECT_FALSE(editor.Pending());
  EXPECT_TRUE(LogsIn("UJFELH", "TITOK1"));
  EXPECT_FALSE(LogsIn("UJFELH", "TITOK2"));

  // A rename keeps the password; a changed one replaces it.
  ASSERT_EQ(id,
            Save(editor, AppRightsEditor::Browse, {"MASNEV", "**************", "**************"}, false, id, false));
  EXPECT_TRUE(LogsIn("MASNEV", "TITOK1"));
  ASSERT_EQ(id, Save(editor, AppRightsEditor::Browse, {"MASNEV", "UJ2", "UJ2"}, false, id, true));
  EXPECT_TRUE(LogsIn("MASNEV", "UJ2"));
  EXPECT_FALSE(LogsIn("MASNEV", "TITOK1"));

  // Disabled, it cannot log in.
  ASSERT_EQ(id, Save(editor, AppRightsEditor::Browse, {"MASNEV", "", ""}, true, id, false));
  // The password boxes were empty and untouched in this save, so the refused login below comes
  // from the disabled state and not from a lost password.
  EXPECT_FALSE(users.IsEnabled(id));
  EXPECT_FALSE(LogsIn("MASNEV", "UJ2"));

  // A role is stored enabled and without a password, even with the disabled box checked.
  const int32_t role = Save(editor, AppRightsEditor::NewRole, {"UJSZEREP", "", ""}, true, -1, false);
  ASSERT_GT(role, 0);
  EXPECT_TRUE(users.IsRole(role));
  EXPECT_TRUE(users.IsEnabled(role));
  EXPECT_FALSE(LogsIn("UJSZEREP", ""));

  // No row holds a password's bytes.
  RdmTable rows(&users.GetDescription(), "DBUSER");
  // The rows are read straight from the table, not through the editor. The search is for a
  // substring, so a password embedded in a longer value would be found as well.
  ASSERT_TRUE(rows.Select(""));
  while (rows.Fetch()) {
    for (const char* field : {"NAME", "PSW"}) {
      const std::string value = rows[field];
      for (const char* secret : {"TITOK1", "UJ2"}) EXPECT_EQ(std::string::npos, value.find(secret)) << field;
    }
  }

  // Nothing to save: refused, nothing written.
  EXPECT_EQ(-1, editor.Store({"MASNEV", "", ""}, false, id));
}

// The editor over the seeded menu, opened for `loggedIn`.
class EditorRights : public ::testing::Test {
protected:
  // Opening is left to each test because the logged-in account and the limit differ. Users must be
  // opened before OpenRights, since the editor reads accounts and roles through them.
  void Open(long loggedIn, bool limit) {
    ASSERT_TRUE(users.Open(station.Map(), true, false));
    editor.OpenRights(menu, 0, loggedIn, limit);
  }

  RightsStation station{
      Layout::WithAppId, Fixtures::AccountsOnly, {std::string(EDITOR_TEST_SEEDS) + "/APPRIGHT.editor.seed"}};
  MenuItemDbHandler menu{station.Map(), 0, -1, ""};
  RdmUsers users;
  AppRightsEditor editor{users};
};

// Account 100 holds 2 itself and is linked to role 201, which holds 3 and reaches 4 through role
// 202. Command 4 therefore shows that the search goes beyond the first role level.
TEST_F(EditorRights, StatesShowDirectRoleAndDeeperRoleRightsPublicAndNone) {
  Open(1, false);
  editor.SelectAccount(100);
  struct Case {
    long id;
    AppRightsEditor::NodeState state;
  };
  for (const Case c :
       {Case{2, AppRightsEditor::Direct}, Case{3, AppRightsEditor::ThroughRole}, Case{4, AppRightsEditor::ThroughRole},
        Case{5, AppRightsEditor::Public}, Case{6, AppRightsEditor::NotHeld}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.state, editor.StateOf(c.id));
  }
  // Account 100 was selected a moment ago, so its rights must stop showing once a new account is
  // entered. Public does not depend on an account and stays.
  editor.SetMode(AppRightsEditor::NewUser);
  EXPECT_EQ(AppRightsEditor::NotHeld, editor.StateOf(2)) << "no rights while a new account is entered";
  EXPECT_EQ(AppRightsEditor::Public, editor.StateOf(5));
  EXPECT_FALSE(editor.IsOffered(*menu.GetItem(7, true))) << "a disabled command";
}

// The current state of the first argument picks the direction: 6 is not held, so the first two
// calls grant, while 1 is held directly, so the third revokes. For account 100 the table goes from
// {1, 2} to {1, 2, 6} and then to empty, because 2 and 6 lie under 1.
TEST_F(EditorRights, GrantingWritesOnlyWhatNeedsARightAndRevokingTakesTheSubtree) {
  Open(1, false);
  editor.SelectAccount(101);
  // 101 holds nothing; NINCS is granted with NYILT (Public) selected beside it.
  ASSERT_TRUE(editor.Grant(6, {6, 5}));
  EXPECT_EQ((std::set<long>{1, 6}), station.Granted(101)) << "the ancestor that needs a right comes along";
  editor.SelectAccount(100);
  ASSERT_TRUE(editor.Grant(6, {6, 3, 5}));
  EXPECT_EQ((std::set<long>{1, 2, 6}), station.Granted(100)) << "role-held and Public left out";
  ASSERT_TRUE(editor.Grant(1, {1}));
  EXPECT_EQ((std::set<long>{}), station.Granted(100)) << "revoking takes the subtree";
  EXPECT_FALSE(editor.Grant(5, {5})) << "nothing grantable";
}

TEST_F(EditorRights, ALimitedAdministratorSeesAndHandsOutOnlyWhatHeHolds) {
  Open(102, true);
  EXPECT_TRUE(editor.IsOffered(*menu.GetItem(6, true)));
  EXPECT_TRUE(editor.IsOffered(*menu.GetItem(5, true))) << "Public";
  EXPECT_FALSE(editor.IsOffered(*menu.GetItem(3, true)));
  EXPECT_TRUE(editor.IsRoleOffered(203));
  EXPECT_FALSE(editor.IsRoleOffered(201)) << "holds 3, and 4 through 202";

  // 100 holds commands 102 lacks: shown, but nothing may be changed for it.
  editor.SelectAccount(100);
  EXPECT_FALSE(editor.IsCovered());
  // With a change pending, an unlimited editor would accept this same entry, as the save table
  // shows, so the refusal can only come from the missing coverage.
  editor.NoteDataChange();
  EXPECT_FALSE(editor.CanSave({"URES", "", ""}, 100));
  EXPECT_FALSE(editor.Grant(6, {6}));
  EXPECT_FALSE(editor.ApplyRoleLinks({203}, true));
  EXPECT_EQ((std::set<long>{1, 2}), station.Granted(100));
  EXPECT_EQ((std::set<long>{201}), station.Links(100));

  // 101 holds nothing: covered.
  editor.SelectAccount(101);
  // An account without rights has nothing the administrator lacks, so the empty set counts as
  // covered.
  EXPECT_TRUE(editor.IsCovered());
  ASSERT_TRUE(editor.ApplyRoleLinks({203}, true));
  EXPECT_EQ((std::set<long>{203}), station.Links(101));
  // Role 203 holds 2, and the state changes without selecting the account again: a successful link
  // change refreshes what the editor shows.
  EXPECT_EQ(AppRightsEditor::ThroughRole, editor.StateOf(2));
  ASSERT_TRUE(editor.ApplyRoleLinks({203}, false));
  EXPECT_TRUE(station.Links(101).empty());
}

// Role 203 holds only KOZVETLEN, which 102 holds too; 100, who holds more than 102, is put in it.
// 102 may still raise 203, but nothing that lowers 100: no revoke from 203, no taking 100 out.
TEST_F(EditorRights, ALimitedAdministratorLowersNoAccountThatHoldsMoreThanHeDoes) {
  // The unlimited editor prepares the memberships, because 102 may not change account 100.
  // Afterwards 100 is in 201, 203 and 205, 101 is in 203, and 205 is in 204.
  Open(1, false);
  editor.SelectAccount(100);
  ASSERT_TRUE(editor.ApplyRoleLinks({203}, true));
  editor.SelectAccount(101);
  ASSERT_TRUE(editor.ApplyRoleLinks({203}, true));
  // 205 is a role inside 204; 100 reaches 204 only through it.
  editor.SelectAccount(100);
  ASSERT_TRUE(editor.ApplyRoleLinks({205}, true));
  editor.SelectAccount(204);
  ASSERT_TRUE(editor.ApplyRoleLinks({205}, true)) << "a role's ids are its members";

  AppRightsEditor limited(users);
  limited.OpenRights(menu, 0, 102, true);
  limited.SelectAccount(203);
  // Coverage and the right to revoke are separate questions. Role 203 itself holds nothing beyond
  // 102, so it is covered, but its member 100 does, so nothing may be taken from it.
  ASSERT_TRUE(limited.IsCovered());
  EXPECT_FALSE(limited.MayRevoke());
  EXPECT_FALSE(limited.Grant(2, {2})) << "a revoke from 203 lowers 100";
  EXPECT_EQ((std::set<long>{2}), station.Granted(203));
  EXPECT_FALSE(limited.MayUnlink({100}));
  // Unlinking 101 alone would be allowed, as shown below. Together with 100 the whole selection is
  // refused before anything is written, so no half-done change remains.
  EXPECT_FALSE(limited.ApplyRoleLinks({100, 101}, false));
  EXPECT_EQ((std::set<long>{201, 203, 205}), station.Links(100));
  EXPECT_EQ((std::set<long>{203}), station.Links(101)) << "nothing of a refused selection";
  EXPECT_TRUE(limited.MayUnlink({101}));
  ASSERT_TRUE(limited.ApplyRoleLinks({101}, false)) << "101 holds nothing beyond 102";
  EXPECT_TRUE(station.Links(101).empty());
  ASSERT_TRUE(limited.Grant(6, {6})) << "raising 203 lowers nobody";
  // Command 6 brings its ancestor 1 along, as in any other grant, which turns {2} into {1, 2, 6}.
  EXPECT_EQ((std::set<long>{1, 2, 6}), station.Granted(203));

  // Through a role inside a role: a revoke from 204 lowers 205 and so 100.
  limited.SelectAccount(204);
  ASSERT_TRUE(limited.IsCovered());
  // 204 already holds 6, so this call would be a revoke. The check has to follow members of
  // members: 100 is in 205, and 205 is in 204.
  EXPECT_FALSE(limited.Grant(6, {6}));
  EXPECT_EQ((std::set<long>{6}), station.Granted(204));
  EXPECT_FALSE(limited.ApplyRoleLinks({205}, false));
  EXPECT_EQ((std::set<long>{204}), station.Links(205));

  // Without the limit the same changes go through.
  editor.SelectAccount(203);
  EXPECT_TRUE(editor.MayRevoke());
  ASSERT_TRUE(editor.ApplyRoleLinks({100}, false));
  EXPECT_EQ((std::set<long>{201, 205}), station.Links(100));
}

// Command 6 is held at the start, so Grant takes it away. The editor must then reload the rights
// of the logged-in account too, or it would go on offering a command he no longer holds.
TEST_F(EditorRights, OwnRightsFollowChangesToTheAdministratorsOwnAccount) {
  Open(102, true);
  editor.SelectAccount(102);
  EXPECT_TRUE(editor.IsCovered()) << "his own account";
  ASSERT_TRUE(editor.Grant(6, {6}));
  EXPECT_FALSE(editor.IsOffered(*menu.GetItem(6, true))) << "revoked from himself";
}

TEST_F(EditorRights, TheTreeLeavesOutDisabledBranchesAndWhatALimitedAdministratorLacks) {
  using Node = AppRightsEditor::TreeNode;
  Open(1, false);
  // Command 7 is absent because it is disabled, even for an unlimited administrator. The limited
  // list below also loses 3 and 4, which 102 lacks, but keeps 5 because it is Public. Both editors
  // share one menu, so the limit belongs to the editor.
  EXPECT_EQ((std::vector<Node>{{1, 0, -1}, {2, 1, 1}, {3, 1, 9}, {4, 1, -1}, {5, 1, -1}, {6, 1, 2}}),
            editor.TreeNodes());
  AppRightsEditor limited(users);
  limited.OpenRights(menu, 0, 102, true);
  EXPECT_EQ((std::vector<Node>{{1, 0, -1}, {2, 1, 1}, {5, 1, -1}, {6, 1, 2}}), limited.TreeNodes());
}

TEST_F(EditorRights, GatesOfTheShellsNumbersRefuseWhatTheUserLacks) {
  Open(1, false);
  // The numbers are handed over by position, and a gate then answers with its own: 77 for a new
  // user, 81 for granting a role. Cancel has no number and yields -1.
  editor.SetActionRights({28, 73, 74, 75, 76, 77, 78, 79, 80, 81});
  EXPECT_EQ(-1, editor.GetGate(AppRightsEditor::GateCancel));
  EXPECT_EQ(77, editor.GetGate(AppRightsEditor::GateNewUser));
  EXPECT_EQ(81, editor.GetGate(AppRightsEditor::GateGrantRole));
  EXPECT_TRUE(editor.IsAllowed(AppRightsEditor::GateSave)) << "no check set";
  // The check refuses 79, 80 and 81. Saving falls under one of these, a new user (77) does not.
  editor.SetRightCheck([](long id) { return id != 79 && id != 80 && id != 81; });
  EXPECT_FALSE(editor.IsAllowed(AppRightsEditor::GateSave));
  EXPECT_TRUE(editor.IsAllowed(AppRightsEditor::GateNewUser));
  EXPECT_TRUE(editor.IsAllowed(AppRightsEditor::GateCancel));

  editor.SelectAccount(101);
  editor.NoteDataChange();
  // The change is pending and account 1 works without the limit, so only the gate can refuse here.
  // Store, Grant and ApplyRoleLinks ask it themselves and do not rely on a disabled button.
  EXPECT_EQ(-1, editor.Store({"MASIKNEV", "", ""}, false, 101));
  EXPECT_FALSE(users.IsNameTaken("MASIKNEV"));
  EXPECT_FALSE(editor.Grant(6, {6}));
  EXPECT_FALSE(editor.ApplyRoleLinks({203}, true));
  EXPECT_TRUE(station.Granted(101).empty());
  EXPECT_TRUE(station.Links(101).empty());
}

}  // namespace apprightseditor_test
