// Record identifiers on a station made by the creation tool, with the server clock put at known
// instants: the stamp bytes, new counters, the vehicle catalogue's two counter tables, refused
// kinds and fatal results, rollback, the end of the range, and two workplaces drawing at once.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DbSchema/KDB.h"
#include "DbSchema/NOXKNAPLO.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/QelUtils.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace {

using Counter = dbs::noxknaplo::NOXKNAPLOSYS;

// Draws identifiers through TdmShared and checks both the returned text and the counter record
// left in the database. The fixture connects to a fresh station and replaces the server clock with
// InjectedClock, which answers from two globals that a test may change between draws. Identifiers
// are compared in three pieces: a 6 character prefix, an 8 byte stamp and a 9 digit counter. The
// last test gives up the injected clock and lets a child process draw from the same counter at the
// same time.
uint32_t gServerNow = 0;
// The code InjectedClock returns; a value other than 0 stands for a clock that could not be read.
int gServerResult = 0;
int InjectedClock(int32_t, uint32_t* seconds) {
  *seconds = gServerNow;
  return gServerResult;
}

// timegm reads the fields as UTC whatever the time zone of the run. Years count from 1900 and
// months from 0, so 15 March 2007 becomes tm_year 107 and tm_mon 2.
uint32_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  return static_cast<uint32_t>(timegm(&t));
}

std::vector<int> StampCodes(const std::string& id) {
  std::vector<int> codes;
  // The stamp fills positions 6 to 13. The cast keeps bytes above 127 positive, and an identifier
  // that is too short gives a shorter list, which fails the comparison instead of reading past the
  // end.
  for (size_t i = 6; i < 14 && i < id.size(); ++i) codes.push_back(static_cast<unsigned char>(id[i]));
  return codes;
}

class Identifiers : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    DbHandler::SetServerClock(&InjectedClock);
    gServerNow = Utc(2024, 1, 15, 9, 30, 0);
    gServerResult = 0;
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    dm.SetConnection(connection);
    // Kind 41 is left closed on purpose of the tests below: one opens it itself, another needs it
    // closed.
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, dm.GetDbHandler()->OpenDb(kind));
  }
  // The clock is set through a static call and would outlast the fixture, so it is taken away
  // after each test.
  void TearDown() override { DbHandler::SetServerClock(nullptr); }

  int32_t CounterValue(int kind, const char* name, int recNo = 10000, int key = 0) {
    Counter rec{};
    std::strcpy(rec.TABLE_NAME, name);
    EXPECT_EQ(0, dm.GetDbHandler()->DefineKey(kind, recNo, key));
    // NEXTID is the next value to hand out, one above the last one drawn; -1 means that there is
    // no record of that name.
    return dm.GetDbHandler()->FindRec(kind, rec, recNo) == 0 ? rec.NEXTID : -1;
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  // Members are destroyed in reverse order, so dm goes before the station it is connected to.
  clitest::UserStation station;
  int32_t connection = 0;
  TdmShared dm;
};

TEST_F(Identifiers, TheStampCarriesTheServersLocalTimeAndANewCounterStartsAtOne) {
  struct Case {
    const char* name;
    uint32_t serverTime;
    std::vector<int> stamp;
  };
  const std::vector<Case> cases = {
      // 15 March 2007 14:05:09 and 31 December 2023 23:59:59 in Budapest (winter time, UTC+1).
      {"CIMEK", Utc(2007, 3, 15, 13, 5, 9), {52, 39, 35, 47, 46, 37, 41, 32}},
      {"Elerhetoseg", Utc(2023, 12, 31, 22, 59, 59), {52, 55, 44, 63, 55, 91, 91, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gServerNow = c.serverTime;
    std::string id = "unchanged";
    ASSERT_EQ(0, dm.GenerateId(21, c.name, id));
    ASSERT_EQ(23u, id.size());
    EXPECT_EQ("ZZZVUD", id.substr(0, 6));
    EXPECT_EQ(c.stamp, StampCodes(id));
    // The first draw hands out 1 and leaves 2 in the record. The lookup uses the upper-cased name,
    // so "Elerhetoseg" is found as "ELERHETOSEG".
    EXPECT_EQ("000000001", id.substr(14));
    // Counter names are kept upper-cased.
    EXPECT_EQ(2, CounterValue(21, qelutils::ToUpper(c.name).c_str()));
    const std::string next = dm.NewId(21, c.name);
    EXPECT_EQ(id.substr(0, 14) + "000000002", next) << "same second, next counter";
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Identifiers, TheCatalogueKeepsItsOwnSCountersApart) {
  const FncLoader& lib = FncLoader::Instance();
  ASSERT_EQ(0, lib.pfOpenDbEx(connection, 41, "KDB"));
  EXPECT_EQ("000000001", dm.NewId(41, "S_DATAS").substr(14));
  EXPECT_EQ("000000002", dm.NewId(41, "S_DATAS").substr(14));
  EXPECT_EQ("000000001", dm.NewId(41, "Datas").substr(14));
  // Two draws leave S_DATAS at 3 in the table of the S_ names, reached by its own record number
  // and key 1000. The single draw of "Datas" leaves DATAS at 2 in the ordinary table, where
  // S_DATAS has no record at all.
  EXPECT_EQ(3, CounterValue(41, "S_DATAS", dbs::kdb::KDBSSYS::kRecNo, 1000));
  EXPECT_EQ(2, CounterValue(41, "DATAS", 10000, 0));
  EXPECT_EQ(-1, CounterValue(41, "S_DATAS", 10000, 0));
}

TEST_F(Identifiers, AnUnsupportedKindIsRefusedWithoutABoxAndAFatalResultShowsOne) {
  std::string id = "unchanged";
  // A refused kind comes back as code 10002 from GenerateId and as an empty text from NewId; the
  // output argument keeps its old value.
  EXPECT_EQ(10002, dm.GenerateId(24, "CIMEK", id));
  EXPECT_EQ("unchanged", id);
  EXPECT_EQ("", dm.NewId(24, "CIMEK"));
  EXPECT_TRUE(Boxes().empty());

  // The catalogue is not open on this connection: the key definition answers a fatal code.
  EXPECT_EQ("", dm.NewId(41, "S_DATAS"));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Azonosító generálási hiba", Boxes()[0].caption);
  EXPECT_EQ("10004: Adatbázis zárva!", Boxes()[0].text);
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Boxes()[0].flags);
  // A failed draw must not leave a transaction open behind it.
  EXPECT_EQ(0, dm.GetDbHandler()->Depth());
}

TEST_F(Identifiers, AServerClockThatCannotBeReadGivesNoIdentifierAndKeepsTheCounter) {
  ASSERT_EQ("000000001", dm.NewId(22, "UGYFEL").substr(14));
  gServerResult = 10015;
  std::string id = "unchanged";
  EXPECT_EQ(10015, dm.GenerateId(22, "UGYFEL", id));
  EXPECT_EQ("unchanged", id);
  // The counter still stands at 2 after the failure, so the draw made once the clock answers again
  // gets 2 and no value is lost.
  EXPECT_EQ(2, CounterValue(22, "UGYFEL"));
  EXPECT_EQ("", dm.NewId(22, "UGYFEL"));
  // The two failed calls together show a single box.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("10015: Hibás kapcsolat!", Boxes()[0].text);
  gServerResult = 0;
  EXPECT_EQ("000000002", dm.NewId(22, "UGYFEL").substr(14));
}

TEST_F(Identifiers, ADrawRolledBackByItsCallerIsHandedOutAgain) {
  DbHandler& h = *dm.GetDbHandler();
  ASSERT_EQ(0, dm.BeginTransaction("TRUGYFEL"));
  EXPECT_EQ("000000001", dm.NewId(22, "UGYFEL").substr(14));
  EXPECT_EQ("000000002", dm.NewId(22, "UGYFEL").substr(14));
  // The draws inside the caller's transaction leave its depth at 1, so the caller alone decides
  // whether they are kept.
  EXPECT_EQ(1, h.Depth());
  EXPECT_EQ(0, dm.EndTransaction(false));
  EXPECT_EQ(0, h.Depth());
  // The rollback takes back both 1 and 2, so 1 is drawn again. The committed draw that follows
  // takes 2 and leaves the counter at 3.
  EXPECT_EQ("000000001", dm.NewId(22, "UGYFEL").substr(14));
  // A draw inside a committed transaction stays drawn.
  ASSERT_EQ(0, dm.BeginTransaction("TRUGYFEL"));
  EXPECT_EQ("000000002", dm.NewId(22, "UGYFEL").substr(14));
  EXPECT_EQ(0, dm.EndTransaction(true));
  EXPECT_EQ(3, CounterValue(22, "UGYFEL"));
}

TEST_F(Identifiers, TheLastNineDigitValueIsTheLastHandedOut) {
  // This draw creates the counter record, so that ModRec below has one to change.
  ASSERT_EQ("000000001", dm.NewId(23, "KESZLET").substr(14));
  Counter rec{};
  std::strcpy(rec.TABLE_NAME, "KESZLET");
  rec.NEXTID = 999999999;
  ASSERT_EQ(0, dm.GetDbHandler()->ModRec(23, rec, 10000, 0));
  EXPECT_EQ("999999999", dm.NewId(23, "KESZLET").substr(14));
  std::string id = "unchanged";
  // Drawing 999999999 moved the counter to 1000000000, which no longer fits nine digits. The next
  // draw is refused with 10061, and the record keeps that value.
  EXPECT_EQ(10061, dm.GenerateId(23, "KESZLET", id));
  EXPECT_EQ("unchanged", id);
  EXPECT_EQ(1000000000, CounterValue(23, "KESZLET"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(0, dm.GetDbHandler()->Depth());
}

// Another workplace: draws args[0] identifiers of UGYFEL and writes them to the file args[1].
int Draw(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // The return value tells the parent what failed: 2 the connection, 3 the start signal, 4 a draw,
  // 5 writing the file.
  int32_t connection = 0;
  if (clitest::Connect(clitest::kStationFile, clitest::kAdminName, 22, "NOXKNAPLO", &connection,
                       clitest::kAdminPassword) != 0)
    return 2;
  TdmShared dm;
  dm.SetConnection(connection);
  // Reports that the connection stands, then waits for the go, so that connecting is over before
  // either side draws.
  self.Send('R');
  if (self.Receive() != 'g') return 3;
  std::ofstream out(args[1]);
  for (int i = 0, n = std::stoi(args[0]); i < n; ++i) {
    const std::string id = dm.NewId(22, "UGYFEL");
    if (id.empty()) return 4;
    out << id.substr(14) << '\n';
  }
  return out ? 0 : 5;
}
// Registered while the program's static objects are set up; the name must match the one given to
// ChildProcess below.
const bool kDraw = qeltest::RegisterChildRole("draw-ids", Draw);

TEST_F(Identifiers, TwoWorkplacesDrawingAtOnceNeverGetTheSameValue) {
  // Just the counter digits are compared here, so the time in the stamps does not matter.
  DbHandler::SetServerClock(nullptr);
  constexpr int kEach = 1000;
  clitest::TempDir dir;
  const std::string theirs = dir.Path() + "/ids.txt";
  qeltest::ChildProcess other("draw-ids", {std::to_string(kEach), theirs});
  ASSERT_EQ('R', other.Receive());
  other.Send('g');
  std::set<std::string> values;
  for (int i = 0; i < kEach; ++i) {
    const std::string id = dm.NewId(22, "UGYFEL");
    ASSERT_FALSE(id.empty());
    values.insert(id.substr(14));
  }
  // The file is complete only after the child has ended, so it is read after the wait.
  ASSERT_EQ(0, other.Wait());
  std::ifstream in(theirs);
  int read = 0;
  for (std::string line; std::getline(in, line); ++read) values.insert(line);
  EXPECT_EQ(kEach, read);
  // A value drawn twice would collapse in the set: 1000 draws on each side must give 2000
  // different values and leave the counter at 2001.
  EXPECT_EQ(2u * kEach, values.size());
  EXPECT_EQ(2 * kEach + 1, CounterValue(22, "UGYFEL"));
}

}  // namespace
