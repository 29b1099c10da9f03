// The login against a station: the scrambler, the user block built from the client's settings,
// logins with and without the dialog for a right and a wrong password, an unknown and a
// disabled user, names too long for the block, and the application's access code.
#include "QelCliStl/PlvConn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "QelCliStl/RdmUsers.h"
#include "QelUtils/QelUtils.h"
#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

std::string Scrambled(const Code& code, std::string text, bool encode = true) {
  auto* bytes = reinterpret_cast<unsigned char*>(text.data());
  if (encode)
    code.Encode(static_cast<unsigned>(text.size()), bytes);
  else
    code.Decode(static_cast<unsigned>(text.size()), bytes);
  return text;
}

TEST(Scrambler, RotatesByTheKeyAndAShortKeyLeavesItsZeroPositions) {
  const Code code(3, "12");
  const std::string plain("\x01\x03\x01\x01", 4);
  const std::string coded = Scrambled(code, plain);
  EXPECT_EQ(std::string("\x80\xC0\x01\x80", 4), coded);
  EXPECT_EQ(plain, Scrambled(code, coded, false));

  Code cut(2, "123456");
  EXPECT_EQ(Scrambled(Code(2, "12"), "ABCDEF"), Scrambled(cut, "ABCDEF"));
  EXPECT_EQ(0, cut.SetKey(0, "9"));
  EXPECT_EQ("ABC", Scrambled(cut, "ABC"));
}

TEST(Scrambler, TheSecurityCodeIsTheInstallationsKey) {
  qeltest::EnvGuard env;
  env.Set("STAVELO_SECURITY_CODE", "27182818");
  EXPECT_EQ(Scrambled(Code(8, "27182818"), "KOVACS"), Scrambled(SecurityCode(), "KOVACS"));
  env.Set("STAVELO_SECURITY_CODE", nullptr);
  env.Set("STAVELO_CLIENTS", "/nonexistent/plvdbclients.ini");
  EXPECT_EQ("KOVACS", Scrambled(SecurityCode(), "KOVACS"));
}

class PlvLogin : public ::testing::Test {
protected:
  void SetUp() override {
    RdmUsers users;
    ASSERT_TRUE(users.Open(station.Map(), true, true));
    adminId = users.FindByName(clitest::kAdminName).id;
    ASSERT_NE(-1, adminId);
    ASSERT_NE(0, users.AddUser({-1, "Kiss", "alma1", 0, true}, false));
    ASSERT_NE(0, nagyId = users.AddUser({-1, "Nagy", "korte2", 0, false}, false));
  }

  clitest::OpenStation station{{{"SYSDB", 19}}};
  clitest::Messages messages;
  int32_t adminId = -1;
  int32_t nagyId = -1;
};

TEST_F(PlvLogin, WithoutTheDialogOneAttemptDecides) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    bool loggedIn;
  };
  const std::vector<Case> cases = {
      {"right password, names in any case", "admin", "titok-123", true},
      {"another user", "KISS", "ALMA1", true},
      {"wrong password", "ADMIN", "TITOK-124", false},
      {"unknown user", "SENKI", "TITOK-123", false},
      {"disabled user", "NAGY", "KORTE2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlvLogin login;
    EXPECT_EQ(c.loggedIn, login.Login("stavelo", c.user, c.password, false, ""));
    EXPECT_EQ(c.loggedIn, login.IsLoggedIn());
    EXPECT_EQ(c.loggedIn, login.GetConnection() != TPlvLogin::kNoConnection);
    if (c.loggedIn) {
      EXPECT_STREQ(qelutils::ToUpper(c.user).c_str(), login.GetUserName());
    }
  }
  EXPECT_TRUE(messages.shown.empty());

  TPlvLogin login;
  ASSERT_TRUE(login.Login("STAVELO", "admin", clitest::kAdminPassword, false, ""));
  EXPECT_EQ(adminId, login.GetUserId());
  login.Destroy();
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
  EXPECT_EQ(-1, login.GetUserId());
}

TEST_F(PlvLogin, TheUserBlockCarriesTheClientsSettings) {
  station.WriteClients(
      "[Installation]\nSecurityCode=31415926\n"
      "[MASIK]\nserver=mas.db\n"
      "[Stavelo]\nserver=station.db\nservice=qeldb\nuseblob=1\nuselock=1\nenableevents=0\n"
      "timeout=7\nregdbpages=300\nregowlpages=4\ndefaultuser=VENDEG\n"
      "; a text of 31 characters fills its field\n"
      "openmode=0123456789012345678901234567890\n");
  TPlvLogin login;
  ASSERT_TRUE(login.Login("stavelo", "kiss", "alma1", false, ""));

  TPlvLogin::UserBlock expected{};
  const auto put = [&](size_t at, const std::string& text) {
    std::memcpy(expected.data() + at, text.data(), text.size());
  };
  const auto number = [&](size_t at, uint32_t v) { std::memcpy(expected.data() + at, &v, 4); };
  number(0, 251);
  number(4, 3);
  put(8, "KISS");
  char host[16] = {};
  ::gethostname(host, 15);
  put(40, std::string(host, strnlen(host, 15)));
  put(72, "station.db");
  put(104, "qeldb");
  put(168, "0123456789012345678901234567890");
  expected[200] = 1;
  expected[201] = 1;
  expected[202] = 0;
  number(203, static_cast<uint32_t>(::getpid()));
  number(207, 7);
  put(211, "ALMA1");
  number(243, 300 & 0xFF);
  number(247, 4);
  EXPECT_EQ(expected, login.GetUserBlock());
}

// A text of 32 characters does not fit its field: cut, or left out, it would name another
// station or none, so the login is refused, naming the value, the file and the limit.
TEST_F(PlvLogin, AValueLongerThanItsFieldIsRefusedNamingItTheFileAndTheLimit) {
  station.WriteClients(
      "[Installation]\nSecurityCode=31415926\n"
      "[STAVELO]\nserver=station.db\nopenmode=01234567890123456789012345678901\n");
  TPlvLogin login;
  const auto r = Catch([&] { login.Login("STAVELO", "kiss", "alma1", false, ""); });
  EXPECT_EQ(10049, r.code);
  ASSERT_EQ(1u, r.args.size());
  for (const std::string& said : {std::string("openmode"), win::ClientConfigPath(), std::string("[STAVELO]"),
                                  std::string("32 bájt"), std::string("legfeljebb 31 bájt")})
    EXPECT_NE(std::string::npos, r.args[0].find(said)) << said << " in " << r.args[0];
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
}

TEST_F(PlvLogin, AClientWithoutSettingsIsRefusedByName) {
  TPlvLogin login;
  const auto r = Catch([&] { login.Login("Nincs", "ADMIN", clitest::kAdminPassword, false, ""); });
  EXPECT_EQ(10039, r.code);
  EXPECT_EQ(StrVector("NINCS"), r.args);
  EXPECT_EQ("TPlvLogin::Connect", r.function);
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
  EXPECT_EQ(10039, Catch([&] { login.Login("INSTALLATION", "ADMIN", clitest::kAdminPassword, false, ""); }).code);
}

TEST_F(PlvLogin, TheDialogComesAgainAfterEachRefusalWithItsMessage) {
  station.WriteClients("[STAVELO]\nserver=station.db\n[Installation]\nSecurityCode=31415926\n[MASIK]\nserver=x.db\n");
  struct Case {
    const char* name;
    std::vector<clitest::DialogScript::Answer> answers;
    bool loggedIn;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"wrong password, then the right one",
       {{true, "ADMIN", "ROSSZ", "STAVELO"}, {true, "ADMIN", clitest::kAdminPassword, "STAVELO"}},
       true,
       {"Nem megfelelő jelszó!"}},
      {"unknown user, then cancel", {{true, "SENKI", "X", "STAVELO"}}, false, {"Ismeretlen felhasználónév!"}},
      {"disabled user, then cancel", {{true, "NAGY", "KORTE2", "STAVELO"}}, false, {"A felhasználó tiltott!"}},
      {"cancel at once", {}, false, {}},
      {"a name longer than the block holds",
       {{true, std::string(32, 'A'), "X", "STAVELO"}},
       false,
       {"Ismeretlen felhasználónév!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    clitest::ScriptedDialog dialog;
    dialog.Script().answers.assign(c.answers.begin(), c.answers.end());
    TPlvLogin login;
    EXPECT_EQ(c.loggedIn, login.Login("stavelo", "admin", "", true, "", "Név:", nullptr, nullptr, nullptr, nullptr,
                                      "Belépés", true));
    EXPECT_EQ(c.loggedIn, login.GetConnection() != TPlvLogin::kNoConnection);
    std::vector<std::string> texts;
    for (const auto& m : messages.shown) texts.push_back(m.second);
    EXPECT_EQ(c.texts, texts);
    const clitest::DialogScript& s = dialog.Script();
    EXPECT_EQ(1, s.made);
    EXPECT_EQ(static_cast<int>(c.answers.size()) + (c.loggedIn ? 0 : 1), s.shows);
    EXPECT_EQ((std::vector<std::string>{"STAVELO", "MASIK"}), s.databases);
    EXPECT_EQ("ADMIN", s.presetUser);
    EXPECT_EQ("STAVELO", s.presetDatabase);
    EXPECT_EQ("Név:", s.userLabel);
    EXPECT_EQ("Belépés", s.caption);
    EXPECT_TRUE(s.databaseChoice);
  }
}

TEST_F(PlvLogin, WithoutARegisteredDialogAnInteractiveLoginTriesOnce) {
  TPlvLogin login;
  EXPECT_FALSE(login.Login("STAVELO", "ADMIN", "ROSSZ", true, ""));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, true, ""));
}

TEST_F(PlvLogin, NamesAndPasswordsLongerThanTheirFieldsAreRefused) {
  TPlvLogin login;
  EXPECT_FALSE(login.Login("STAVELO", std::string(32, 'A'), "X", false, ""));
  EXPECT_FALSE(login.Login("STAVELO", clitest::kAdminName, std::string(clitest::kAdminPassword) + std::string(32, 'X'),
                           false, ""));
  EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
}

TEST_F(PlvLogin, TheAccessCodeIsTheInstallationsSetting) {
  station.Env().Set("STAVELO_ACCESS_CODE", "KOD-4711");
  TPlvLogin login;
  EXPECT_TRUE(login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, false, "KOD-4711"));
  const auto r = Catch([&] { login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, false, "ROSSZ"); });
  EXPECT_NE(0, r.code);
  EXPECT_EQ((StrVector() << "STAVELO"
                         << "SetCode"),
            r.args);
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
}

TEST_F(PlvLogin, AnInstallationCodeThatCannotWorkIsRefusedByItsName) {
  struct Case {
    const char* name;
    const char* security;
    const char* access;
    const char* refused;  // the setting named, or null when the login goes through
  };
  const std::vector<Case> cases = {
      {"letters for the scrambler key", "abc", nullptr, "SecurityCode"},
      {"seven digits", "3141592", nullptr, "SecurityCode"},
      {"nine digits", "314159265", nullptr, "SecurityCode"},
      {"eight digits and no access code", clitest::kSecurityKey, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station.Env().Set("STAVELO_SECURITY_CODE", c.security);
    TPlvLogin login;
    const auto r = Catch([&] { login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, false, ""); });
    if (c.refused == nullptr) {
      EXPECT_EQ(0, r.code);
      EXPECT_TRUE(login.IsLoggedIn());
      continue;
    }
    EXPECT_EQ(2041, r.code);
    EXPECT_EQ(StrVector(c.refused), r.args);
    EXPECT_EQ(std::string::npos, r.what.find(c.security));
    EXPECT_EQ(TPlvLogin::kNoConnection, login.GetConnection());
    // The scrambler refuses it as well, and so does the library itself.
    EXPECT_EQ(2041, Catch([] { SecurityCode(); }).code);
    int32_t rc = 0;
    station.Connect("ADMIN", clitest::kAdminPassword, &rc);
    EXPECT_EQ(10047, rc);
  }
}

TEST_F(PlvLogin, AnEmptyAccessCodeSettingIsRefusedByItsName) {
  // A program with an empty code sends none, so such a setting could never be met.
  station.WriteClients(std::string("[STAVELO]\nserver=") + clitest::kStationFile + "\n[Installation]\nAccessCode=\n");
  TPlvLogin login;
  const auto r = Catch([&] { login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, false, ""); });
  EXPECT_EQ(2041, r.code);
  EXPECT_EQ(StrVector("AccessCode"), r.args);
  int32_t rc = 0;
  station.Connect("ADMIN", clitest::kAdminPassword, &rc);
  EXPECT_EQ(10047, rc);
}

TEST_F(PlvLogin, AnEmptyCodeSendsNoneAndLoggingOutWithoutALoginIsHarmless) {
  TPlvLogin idle;
  EXPECT_NO_THROW(idle.Destroy());
  EXPECT_EQ(TPlvLogin::kNoConnection, idle.GetConnection());

  // No code sent: the library refuses the login itself, not the code.
  station.Env().Set("STAVELO_ACCESS_CODE", "KOD-4711");
  TPlvLogin login;
  const auto r = Catch([&] { EXPECT_FALSE(login.Login("STAVELO", "ADMIN", clitest::kAdminPassword, false, "")); });
  EXPECT_EQ(0, r.code);
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_NE(std::string::npos, messages.shown[0].second.find("A műveletet végrehajtásához nincs joga!"));
  EXPECT_EQ(std::string::npos, messages.shown[0].second.find("SetCode"));
}

}  // namespace
