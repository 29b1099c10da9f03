// The server's accounts against a station: adding with ids from the counter, names stored
// scrambled and passwords never read back, finding by plain name, lists with and without roles,
// updating accounts, and names or passwords too long for their fields.
#include "QelCliStl/RdmUsers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "QelCliStl/PlvConn.h"
#include "QelCliStl/RdmTable.h"
#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

// The tests change accounts through RdmUsers and check the outcome from outside it, by logging in
// or by reading the DBUSER rows directly. The station is declared before users because users is
// opened on the station's map.
class AccountList : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(users.Open(station.Map(), true, true)); }

  // A fresh login object asks the server each time, so the answer depends on what was stored and
  // not on the accounts held in memory by users.
  bool LogsIn(const std::string& name, const std::string& password) {
    TPlvLogin login;
    return login.Login("STAVELO", name, password, false, "");
  }

  clitest::OpenStation station{{{"SYSDB", 19}}};
  clitest::Messages messages;
  RdmUsers users;
};

TEST_F(AccountList, AnAddedUserGetsTheNextIdAScrambledNameAndAPasswordNobodyReads) {
  // The id -1 asks for a new one from the counter. The values after it are name, password, kind (0
  // user, 1 role, 2 hidden) and enabled.
  const int32_t first = users.AddUser({-1, "Kiss Anna", "alma1", 0, true}, false);
  ASSERT_GT(first, 0);
  const int32_t second = users.AddUser({-1, "Szabó Béla", "körte2", 0, true}, false);
  EXPECT_EQ(first + 1, second);
  // Adding under an id already given returns 0 instead of raising.
  EXPECT_EQ(0, users.AddUser({first, "Más", "x", 0, true}, false));

  RdmTable rows(&users.GetDescription(), "DBUSER");
  rows["USERID"] = static_cast<long>(first);
  ASSERT_TRUE(rows.Find("USERID"));
  EXPECT_EQ(users.Encode("Kiss Anna"), static_cast<std::string>(rows["NAME"]));
  EXPECT_NE("Kiss Anna", static_cast<std::string>(rows["NAME"]));
  // The password reads back empty both from the row and from the loaded account, so only a login
  // can show that it was stored.
  EXPECT_EQ("", static_cast<std::string>(rows["PSW"]));
  EXPECT_EQ("", users.GetUser(first).password);

  // Name and password were given in mixed and lower case, and the login accepts them in upper
  // case.
  EXPECT_TRUE(LogsIn("KISS ANNA", "ALMA1"));
  EXPECT_FALSE(LogsIn("KISS ANNA", "ALMA2"));
}

TEST_F(AccountList, AnAccountSavedScrambledOrPlainLogsInWithItsPlainPassword) {
  struct Case {
    const char* name;
    bool scrambled;
  };
  for (const Case c : {Case{"plain", false}, Case{"scrambled", true}}) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("Fekete ") + c.name;
    // Name and password are put into the same form, and the flag passed to AddUser and UpdateUser
    // must say which form that is.
    auto form = [&](const std::string& text) { return c.scrambled ? users.Encode(text) : text; };
    const int32_t id = users.AddUser({-1, form(name), form("szilva5"), 0, true}, c.scrambled);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(LogsIn(name, "SZILVA5"));
    ASSERT_TRUE(users.UpdateUser({id, form(name), form("barack6"), 0, true}, c.scrambled));
    EXPECT_TRUE(LogsIn(name, "BARACK6"));
    EXPECT_FALSE(LogsIn(name, "SZILVA5"));
  }
}

TEST_F(AccountList, NamesAreFoundInAnyCaseAndTheLowerIdWins) {
  const int32_t a = users.AddUser({-1, "Kovács", "p", 0, true}, false);
  const int32_t b = users.AddUser({-1, "KOVÁCS", "p", 0, true}, false);
  users.AddUser({-1, "kovács", "p", 0, true}, false);
  // Only unaccented letters are folded: "kovács" and "Kovács" both become "KOVáCS", but "KOVÁCS"
  // stays apart.
  EXPECT_EQ(a, users.FindByName("kovács").id);
  // Accented letters keep their case: "KOVÁCS" is another name than "Kovács".
  EXPECT_EQ(b, users.FindByName("kOVÁCS").id);
  EXPECT_EQ(-1, users.FindByName("Senki").id);
  EXPECT_TRUE(users.IsNameTaken("KOVáCS"));
  // The optional id excepts one account, so that an account can be saved under its own name. The
  // name belongs to a, so excepting b still leaves it taken.
  EXPECT_FALSE(users.IsNameTaken("KOVáCS", a));
  EXPECT_TRUE(users.IsNameTaken("KOVáCS", b));
}

TEST_F(AccountList, ListsLeaveOutWhatTheyAreNotAskedFor) {
  const int32_t role = users.AddUser({-1, "Pénztár", "", 1, true}, false);
  const int32_t off = users.AddUser({-1, "Régi", "p", 0, false}, false);
  const int32_t hidden = users.AddUser({-1, "Rendszer", "p", 2, true}, false);
  const int32_t admin = users.FindByName(clitest::kAdminName).id;

  std::map<int32_t, std::string> out;
  EXPECT_TRUE(users.GetUsers(out, false, false, false));
  // With the flags off, the role and the hidden account are missing but the disabled one is
  // listed. With all three on it is the other way round, so one of the flags narrows the list. The
  // map is refilled on each call, as "Régi" is gone after the second.
  EXPECT_EQ((std::map<int32_t, std::string>{{admin, "ADMIN"}, {off, "Régi"}}), out);
  users.GetUsers(out, true, true, true);
  EXPECT_EQ((std::map<int32_t, std::string>{{admin, "ADMIN"}, {role, "Pénztár"}, {hidden, "Rendszer"}}), out);
  EXPECT_TRUE(users.GetRoles(out, false, false));
  EXPECT_EQ((std::map<int32_t, std::string>{{role, "Pénztár"}}), out);
  EXPECT_TRUE(users.IsRole(role));
  EXPECT_FALSE(users.IsRole(admin));
  EXPECT_FALSE(users.IsEnabled(off));
  EXPECT_FALSE(users.IsEnabled(999));

  // Opening again reloads the accounts, this time without roles and hidden ones; GetUser then
  // answers with id -1 for them, and GetRoles finds nothing.
  ASSERT_TRUE(users.Open(station.Map(), false, false));
  EXPECT_EQ(-1, users.GetUser(hidden).id);
  EXPECT_EQ(-1, users.GetUser(role).id);
  EXPECT_EQ(off, users.GetUser(off).id);
  EXPECT_FALSE(users.GetRoles(out, false, true));
}

TEST_F(AccountList, UpdatingChangesTheRowAndAnEmptyPasswordKeepsTheOldOne) {
  const int32_t id = users.AddUser({-1, "Tóth", "eper3", 0, true}, false);
  ASSERT_TRUE(users.UpdateUser({id, "Tóth Ede", "", 0, true}, false));
  EXPECT_TRUE(LogsIn("Tóth Ede", "EPER3"));
  ASSERT_TRUE(users.UpdateUser({id, "Tóth Ede", "", 0, false}, false));
  // The password is still the right one; it is the cleared enabled flag that blocks the login.
  EXPECT_FALSE(LogsIn("Tóth Ede", "EPER3"));
  EXPECT_FALSE(users.IsEnabled(id));
  ASSERT_TRUE(users.UpdateUser({id, users.Encode("Tóth Ede"), users.Encode("meggy4"), 0, true}, true));
  EXPECT_TRUE(LogsIn("Tóth Ede", "MEGGY4"));
  EXPECT_FALSE(users.UpdateUser({4711, "Senki", "", 0, true}, false));

  // A loaded account whose row is gone elsewhere is not reported as updated.
  RdmTable rows(&users.GetDescription(), "DBUSER");
  // The row is deleted through a separate table object, so users still holds the account in
  // memory. The update must therefore go by the row in the table, not by its map.
  rows["USERID"] = static_cast<long>(id);
  ASSERT_TRUE(rows.Find("USERID"));
  ASSERT_TRUE(rows.Delete(true));
  EXPECT_FALSE(users.UpdateUser({id, "Tóth Ede", "", 0, true}, false));
}

TEST_F(AccountList, AnAccountOnlyInTheTableIsReadAndTakenIntoTheMap) {
  RdmUsers other;
  ASSERT_TRUE(other.Open(station.Map(), true, true));
  const int32_t id = other.AddUser({-1, "Új", "x", 0, true}, false);
  // GetUser looks only at the loaded accounts, and this one was added through another object after
  // users was opened. UpdateUser goes on to the table, and from then on the account is in the map.
  EXPECT_EQ(-1, users.GetUser(id).id);
  ASSERT_TRUE(users.UpdateUser({id, "Új Név", "", 0, true}, false));
  EXPECT_EQ(id, users.FindByName("Új név").id);
  // The loaded account keeps its name scrambled, while FindByName takes the plain one.
  EXPECT_EQ(users.Encode("Új Név"), users.GetUser(id).name);
}

TEST_F(AccountList, NamesAndPasswordsOverThirtyOneBytesAreRefusedBeforeAnythingIsWritten) {
  const int32_t before = users.AddUser({-1, "Első", "p", 0, true}, false);
  // The limit is 31 bytes, so 32 is the shortest length refused. The error names the table and the
  // field that is too small.
  const auto longName = Catch([&] { users.AddUser({-1, std::string(32, 'N'), "p", 0, true}, false); });
  EXPECT_EQ(2040, longName.code);
  EXPECT_EQ((StrVector() << "DBUSER"
                         << "NAME"),
            longName.args);
  const auto longPassword = Catch([&] { users.AddUser({-1, "Második", std::string(32, 'p'), 0, true}, false); });
  EXPECT_EQ(2040, longPassword.code);
  EXPECT_EQ((StrVector() << "DBUSER"
                         << "PSW"),
            longPassword.args);
  EXPECT_EQ(2040, Catch([&] { users.UpdateUser({before, "Első", std::string(40, 'p'), 0, true}, false); }).code);
  // The id follows directly on before, which shows that the refused calls drew none from the
  // counter. Name and password are both at the full 31 bytes here, and the login below shows that
  // neither was cut.
  EXPECT_EQ(before + 1, users.AddUser({-1, std::string(31, 'N'), std::string(31, 'p'), 0, true}, false));
  EXPECT_TRUE(LogsIn(std::string(31, 'N'), std::string(31, 'P')));
}

}  // namespace
