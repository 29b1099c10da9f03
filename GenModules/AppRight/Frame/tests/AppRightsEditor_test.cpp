// The rights editor's logic on a fresh station with the accounts and roles of the rights tests:
// when an account may be saved, and what the key filter lets into the name and password boxes.
#include "AppRightFrame/AppRightsEditor.h"

#include <gtest/gtest.h>

#include "QelCliStl/RdmUsers.h"
#include "RightsStation.h"

using righttest::Fixtures;
using righttest::Layout;
using righttest::RightsStation;

namespace {

class AppRightsEditorTest : public ::testing::Test {
protected:
  AppRightsEditorTest() { users.Open(station.Map(), true, false); }

  RightsStation station{Layout::WithAppId, Fixtures::AccountsOnly};
  RdmUsers users;
  AppRightsEditor editor{users};
};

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRightsEditor e(users);
    e.SetMode(c.mode);
    if (c.dataChanged) e.NoteDataChange();
    if (c.passwordChanged) e.FilterKey('A', AppRightsEditor::Box::Password);
    EXPECT_EQ(c.allowed, e.CanSave(c.entry, c.account));
  }
}

TEST_F(AppRightsEditorTest, KeyFilterPassesCapitalsDigitsAndDotOnly) {
  std::string typed;
  for (char key : std::string("abc é-.9Z\b")) typed += editor.FilterKey(key, AppRightsEditor::Box::Name).key;
  std::string kept;
  for (char k : typed)
    if (k) kept += k;
  EXPECT_EQ("ABC.9Z\b", kept) << "space, accented letters and '-' dropped";
  EXPECT_TRUE(editor.DataChanged());
  EXPECT_FALSE(editor.PasswordChanged());
  editor.FilterKey('x', AppRightsEditor::Box::Password);
  EXPECT_TRUE(editor.PasswordChanged());
}

TEST_F(AppRightsEditorTest, EscapeCancelsOnlyWithPendingInputAndIsDroppedAlways) {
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
  editor.SetLoading(true);
  editor.NoteDataChange();
  EXPECT_FALSE(esc().cancel) << "changes while loading do not count";
}

}  // namespace
