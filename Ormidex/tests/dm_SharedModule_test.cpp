// The shared data module on a real station: binding, the server clock and its local readings, the
// clock check before issuing, contact types, the close question, combo texts, the tool-bar pictures
// and the rights of the connection's user.
#include <gtest/gtest.h>

#include <string>

#include "QelCliStl/RdmUsers.h"
#include "QelUtils/QelExcept.h"
#include "SharedModuleFixture.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"

namespace {

using ormidextest::kJune2008;
using ormidextest::SharedModuleTest;

// SetDbHandler is expected to throw here. FAIL records a failure and returns, so the checks in the
// catch block run only when the exception came.
TEST(SharedModuleBinding, AServerWhoseDatabasesCannotBeOpenedGivesItsMessage) {
  ormidextest::OrmidexTestHost<> host;
  TdmSharedModule module;
  // A handle the library does not know: not even its system database opens, and the binding says
  // why, not that the station has no databases.
  int handle = host.connection + 1000;
  try {
    module.SetDbHandler(handle);
    FAIL() << "bound";
  } catch (const QelExceptBase& e) {
    // rfind with position 0 can match at the start only, so a result of 0 means that the message
    // begins with this text. What follows it is left open and is printed when the check fails.
    EXPECT_EQ(0u, std::string(e.what()).rfind("Hibás kapcsolat!", 0)) << e.what();
    EXPECT_EQ(10015, e.GetCode());
  }
}

TEST_F(SharedModuleTest, BindsEveryDatabaseAndTheToolbarPictures) {
  EXPECT_EQ(host.connection, module->GetConnection());
  for (const char* name : {"SYSDB", "NOXKALAP", "NOXKNAPLO", "NOXKMUSZER", "KDB", "APPRIGHT"})
    EXPECT_TRUE(module->GetDbDescMap()->HasTablespace(name)) << name;
  EXPECT_TRUE(module->GetIranyitoszam().IsLoaded());
  // The count is an ASSERT because the next loop indexes the list up to 17; with fewer pictures
  // the test stops here instead.
  ASSERT_EQ(TdmSharedModule::kToolbarImages, module->ilSharedToolbar->Count());
  for (int i : {0, 4, 15, 16, 17}) EXPECT_FALSE(module->ilSharedToolbar->GetIcon(i).isNull()) << i;
}

// The pinned second is 13:35:05 UTC. GetServerDateTime gives it as one number with the digits
// yyyymmddhhmmss, 20080611133505, while GetServerNow gives local time, 15:35:05. The two hours
// between them are Central European summer time, so the expected values hold only where the local
// zone is two hours ahead of UTC in June.
TEST_F(SharedModuleTest, ReadsTheServerClockInUtcAndItsLocalDay) {
  PinClock(kJune2008);
  EXPECT_EQ(20080611133505.0, module->GetServerDateTime());
  TDateTime expected;
  ASSERT_TRUE(TryEncodeDateTime(2008, 6, 11, 15, 35, 5, 0, expected));
  EXPECT_DOUBLE_EQ(expected.Val, module->GetServerNow().Val);

  struct Case {
    int mode;
    int hour, minute, second;
  };
  double number = module->GetServerDateTime();
  // Modes on the same local day: 0 keeps the time, 1 gives midnight, 2 gives the last second,
  // 23:59:59, and 7 stands for a mode outside these, which keeps the time as 0 does.
  for (const Case& c : {Case{0, 15, 35, 5}, Case{1, 0, 0, 0}, Case{2, 23, 59, 59}, Case{7, 15, 35, 5}}) {
    SCOPED_TRACE(c.mode);
    int mode = c.mode;
    TDateTime local;
    ASSERT_TRUE(TryEncodeDateTime(2008, 6, 11, c.hour, c.minute, c.second, 0, local));
    EXPECT_DOUBLE_EQ(local.Val, module->SetDayTime(number, mode).Val);
    // Zero is an accepted input that means no date: it comes back as 0 in each mode tested, even
    // in mode 2, which would otherwise set 23:59:59. A negative number, tried below, raises code
    // 18 instead.
    double zero = 0;
    EXPECT_EQ(0.0, module->SetDayTime(zero, mode).Val);
  }
  double bad = -1;
  int mode = 0;
  try {
    module->SetDayTime(bad, mode);
    FAIL() << "no date";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(18, e.GetCode());
  }
}

TEST_F(SharedModuleTest, AFailingServerClockIsRaised) {
  PinClock(kJune2008);
  // The code set here must reach the caller unchanged as the exception's code, rather than end in
  // a zero or old time.
  ormidextest::PinnedClockCode() = 10038;
  try {
    module->GetServerDateTime();
    FAIL() << "answered";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(10038, e.GetCode());
  }
}

TEST_F(SharedModuleTest, TheClockIsValidUnlessTheLastCertificateIsLater) {
  PinClock(kJune2008);
  EXPECT_TRUE(module->IsServerTimeValid()) << "no certificate yet";
  RdmTable certificates(Db("NOXKNAPLO"), "TANUSITVANY");
  struct Case {
    const char* name;
    const char* id;
    uint32_t created;
    bool valid;
  };
  // Each row's id sorts after the one before, so it is the last certificate.
  const Case cases[] = {
      {"made at the server's second", "00000000000000000000001", kJune2008, true},
      {"made one second later", "00000000000000000000002", kJune2008 + 1, false},
      {"made earlier", "00000000000000000000003", kJune2008 - 3600, true},
      {"made after 2038", "00000000000000000000004", 2200000000u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    certificates.ClearRecBuffer();
    certificates["TAN_ID"] = c.id;
    // The column takes a signed 32-bit value. 2200000000 is above 2147483647 and is stored as
    // -2094967296, so the fourth case passes only if the module reads the field back as unsigned;
    // read as signed, it would look older than the clock.
    certificates["TAN_LETREHOZAS"] = static_cast<long>(static_cast<int32_t>(c.created));
    certificates.Append();
    EXPECT_EQ(c.valid, module->IsServerTimeValid());
  }
  // A certificate that cannot be read must raise, not count as "no certificate yet", which would
  // make the clock valid.
  ASSERT_EQ(0, ormidextest::FailNthRead(host.connection, 1, 10014));
  EXPECT_THROW(module->IsServerTimeValid(), QelExceptBase);
  ormidextest::FailNthRead(host.connection, 0, 0);
}

TEST_F(SharedModuleTest, ListsTheContactTypesInTheServersOrder) {
  RdmTable types(Db("NOXKALAP"), "ELER_TIPUS");
  for (const auto& [id, name] :
       {std::pair{"00000000000000000000001", "Telefon"}, {"00000000000000000000002", "E-mail"}}) {
    types.ClearRecBuffer();
    types["ELT_ID"] = id;
    types["ELT_NEV"] = name;
    types.Append();
  }
  // The list starts with an old row, so the size of 2 below shows that GetContactTypes replaces
  // the contents and does not append to them.
  std::vector<Eler_tipus> got{{"régi", "sor"}};
  module->GetContactTypes(got);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ("00000000000000000000001", got[0].code);
  EXPECT_EQ("Telefon", got[0].name);
  EXPECT_EQ("E-mail", got[1].name);
}

TEST_F(SharedModuleTest, AsksBeforeAFrameClosesWithNoPreselected) {
  vcl::MessageBoxService& boxes = vcl::MessageBoxService::Instance();
  boxes.Reset();
  // One answer is scripted for two questions. The first call takes the IDYES; the second, with
  // none left, must come back as IDNO, the answer of the preselected button. Its empty text shows
  // that a question without words is still asked.
  boxes.Script({vcl::IDYES});
  EXPECT_EQ(vcl::IDYES, module->ConfirmClose("Bezárja?"));
  EXPECT_EQ(vcl::IDNO, module->ConfirmClose(std::string()));
  ASSERT_EQ(2u, boxes.Records().size());
  for (const vcl::MessageBoxRecord& r : boxes.Records()) {
    EXPECT_EQ("Ablak bezárás", r.caption);
    EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2, r.flags);
  }
  EXPECT_EQ("Bezárja?", boxes.Records()[0].text);
  EXPECT_EQ("", boxes.Records()[1].text);
  boxes.Reset();
}

TEST_F(SharedModuleTest, GivesTheSelectedComboTextOnly) {
  vcl::TComboBox combo;
  combo.AddItem("első");
  combo.AddItem("második");
  combo.SetItemIndex(-1);
  // With nothing selected the method returns false and must leave the caller's string alone, hence
  // a starting text that would show an overwrite.
  std::string text = "változatlan";
  EXPECT_FALSE(module->GetComboText(&combo, text));
  EXPECT_EQ("változatlan", text);
  combo.SetItemIndex(1);
  EXPECT_TRUE(module->GetComboText(&combo, text));
  EXPECT_EQ("második", text);
}

// The rights of the connection's user decide; a delete asks the caller's edit right.
TEST_F(SharedModuleTest, AllowsWhatTheConnectionsUserMay) {
  DbDescription& rightsDb = Db("APPRIGHT");
  ormidextest::MakeCommands(rightsDb, 39, 60);
  const auto grant = [&](long apu, long cmd) { ormidextest::Grant(rightsDb, apu, cmd); };
  RdmUsers users;
  ASSERT_TRUE(users.Open(*module->GetDbDescMap(), true, true));
  const auto account = [&](const char* name) {
    const int32_t id = users.AddUser({-1, name, "JELSZO1", 0, true}, false);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this lambda
    // returns the id.
    EXPECT_GT(id, 0);
    return static_cast<long>(id);
  };
  grant(account("KLIENS"), 44);
  grant(account("JARMU"), 53);
  account("SEMMI");
  // The role holds 39 to 58. SZEREPES gets no grant of its own, so whatever it may do comes
  // through the USERLINK row below, and 59 must be refused because it lies just past the role's
  // range.
  const long role = 900;
  for (long cmd = 39; cmd <= 58; ++cmd) grant(role, cmd);
  RdmTable links(rightsDb, "USERLINK");
  links.ClearRecBuffer();
  links["APU_ID"] = account("SZEREPES");
  links["ROLE_ID"] = role;
  links["APP_ID"] = 0L;
  links.Append();

  struct Case {
    const char* user;
    std::vector<std::pair<int, int>> allowed, refused;  // (right, edit right of a delete)
  };
  // Right -1 stands for a delete, which is decided by the second number. KLIENS holds 44 alone, so
  // {44, 0} and {-1, 44} pass while {-1, 53} does not. {-1, 0} names no edit right and is refused
  // even to the user with the role.
  const Case cases[] = {
      {"KLIENS", {{44, 0}, {-1, 44}}, {{53, 0}, {-1, 53}, {39, 0}}},
      {"JARMU", {{53, 0}, {-1, 53}}, {{44, 0}, {-1, 44}}},
      {"SEMMI", {}, {{39, 0}, {44, 0}, {-1, 44}, {-1, 53}}},
      {"SZEREPES", {{39, 0}, {47, 0}, {58, 0}, {-1, 44}, {-1, 53}}, {{59, 0}, {38, 0}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    // Each case logs in as its own user and binds its own module, because the rights follow the
    // connection and the fixture's module belongs to another login.
    const int32_t connection = host.station.Connect(c.user, "JELSZO1");
    ASSERT_NE(0, connection);
    TdmSharedModule userModule;
    int handle = connection;
    userModule.SetDbHandler(handle);
    EXPECT_TRUE(userModule.RightsLoaded());
    for (auto [right, edit] : c.allowed) EXPECT_TRUE(userModule.AllowAction(right, edit)) << right << "/" << edit;
    for (auto [right, edit] : c.refused) EXPECT_FALSE(userModule.AllowAction(right, edit)) << right << "/" << edit;

    // Rights that fail to load allow nothing.
    ASSERT_EQ(0, ormidextest::FailNthRead(connection, 1, 10014));
    // Binding has already loaded the rights once, so this failing reload must also drop the
    // earlier ones: the pairs allowed a moment ago are all refused below.
    userModule.LoadRights();
    ormidextest::FailNthRead(connection, 0, 0);
    EXPECT_FALSE(userModule.RightsLoaded());
    for (auto [right, edit] : c.allowed) EXPECT_FALSE(userModule.AllowAction(right, edit)) << right;
  }
}

}  // namespace
