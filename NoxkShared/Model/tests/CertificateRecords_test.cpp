// The record writers of a measured certificate on a seeded station file: serials, log numbers and
// the replacement log, validity, subjective rows, parties, measured values and the certificate row,
// each inside a model transaction the test ends, checked row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GridModel.h"
#include "KindStation.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelUtils/QelDateTime.h"
#include "Win/Clock.h"

namespace {

using kindtest::Add;
using kindtest::Change;
using kindtest::Remove;
using modeltest::Id;

// Holds the two clocks that the number writers depend on, so that a test can set the years by
// hand. The fixtures install them and seed the station; a test then runs a writer of the map and
// reads the tables back through Rows, Count or a fixture's own reader. Serials follow the
// workplace clock and log numbers the server clock, so the two start in different years, 2008 and
// 2005, to show which one was used. Two roles run in a child process with its own copy of this
// state, so the years are passed to them as arguments.
int64_t g_workplace = 0;
int64_t g_server = 0;
// The hooks take plain functions, which can't carry a value of their own, so the time comes from
// the global.
int64_t WorkplaceClock() { return g_workplace; }
int32_t ServerClock(int32_t, int64_t* seconds) {
  *seconds = g_server;
  return 0;
}

// Noon UTC of 15 June of the year.
int64_t MidYear(int year) {
  // The middle of the year keeps the date far from New Year, so no time zone can shift it into
  // another year.
  qelDate::QelDateTime t(static_cast<short>(year), 6, 15, 12, 0, 0, false);
  return t.ToUnixTime();
}

// Gives the rows in the order they are fetched, each with just the named columns. With no columns
// a row is still an empty map, which is what Count relies on.
std::vector<std::map<std::string, std::string>> Rows(DbDescription& db, const char* table,
                                                     std::vector<const char*> columns) {
  RdmTable t(db, table);
  t.Select("", 5);
  std::vector<std::map<std::string, std::string>> rows;
  while (t.Fetch()) {
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (const char* c : columns) row[c] = std::string(t[c]);
  }
  return rows;
}

int Count(DbDescription& db, const char* table) { return static_cast<int>(Rows(db, table, {}).size()); }

// Short form of a code: "00000000000000000000012" -> "12".
std::string N(const std::string& code) {
  size_t i = code.find_first_not_of('0');
  // A code made of zeros alone would be stripped to nothing, so it gives "0", and "" is left for
  // an empty code.
  return i == std::string::npos ? (code.empty() ? "" : "0") : code.substr(i);
}

// Gives each test the two clocks, set apart by three years, on top of the station and map of
// KindTest.
class RecordTest : public kindtest::KindTest {
protected:
  void SetUp() override {
    KindTest::SetUp();
    g_workplace = MidYear(2008);
    g_server = MidYear(2005);
    win::SetSystemClock(WorkplaceClock);
    QelTransBase::SetServerClock(ServerClock);
  }
  void TearDown() override {
    // The hooks are set for the whole process, so they are taken out here; otherwise the next test
    // would go on with these years.
    win::SetSystemClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }
  void SetCounter(const char* name, const std::string& next) {
    // Removing first makes this work whether or not the counter exists, and leaves one row for the
    // name.
    Remove(map.dbNaplo, "NOXKNAPLOSYS", "TABLE_NAME", {{"TABLE_NAME", name}});
    Add(map.dbNaplo, "NOXKNAPLOSYS", {{"TABLE_NAME", name}, {"NEXTID", next}});
  }
};

// Another workplace's process: both clocks set to the parent's years, the map bound to a new
// connection of the same station. Args: output file, workplace year, server year.
int BindWorkplace(const std::vector<std::string>& args, QelMuszMap* m) {
  g_workplace = MidYear(std::stoi(args.at(1)));
  g_server = MidYear(std::stoi(args.at(2)));
  win::SetSystemClock(WorkplaceClock);
  QelTransBase::SetServerClock(ServerClock);
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  // Connection 0 means the login failed, and Init is then not tried. The result is 0 for success
  // and 1 for failure, which the roles turn into their exit code.
  return connection != 0 && m->Init(connection) == 0 ? 0 : 1;
}

// Shared by parent and child, so together they take 600 serials.
constexpr int kSerialsEach = 300;

// Reports 'R' once it is bound and then waits for 'G', so that connecting is over before both
// processes start to draw. The exit codes 1, 2 and 3 tell a failed binding, a wrong signal and a
// failed draw apart.
int TakeSerials(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  QelMuszMap m;
  if (BindWorkplace(args, &m) != 0) return 1;
  std::ofstream out(args.at(0));
  self.Send('R');
  if (self.Receive() != 'G') return 2;
  for (int i = 0; i < kSerialsEach; ++i) {
    std::string serial;
    int32_t counter = 0;
    if (m.TakeNextCertificateNumber(&serial, &counter) != 0) return 3;
    out << serial << "\n";
  }
  return 0;
}
// The variable exists for its initialiser, which registers the role by name while the program
// starts.
const bool kSerialRole = qeltest::RegisterChildRole("take-serials", TakeSerials);

// One replacement log per round, the round started by the parent's 'G'.
int EnsureLogs(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  QelMuszMap m;
  if (BindWorkplace(args, &m) != 0) return 1;
  std::ofstream out(args.at(0));
  self.Send('R');
  // Anything other than 'G' ends the loop, and the role then exits with 0.
  while (self.Receive() == 'G') {
    std::map<std::string, std::string> row;
    if (m.GetPotloNaplo(&row) != 0) return 2;
    // The line is flushed before 'D' is sent, so it is in the file by the time the parent goes on.
    out << row["NAP_ID"] << std::endl;
    self.Send('D');
  }
  return 0;
}
const bool kLogRole = qeltest::RegisterChildRole("ensure-logs", EnsureLogs);

// A file that can't be opened gives an empty list, so the callers compare the number of lines or
// the whole list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- fuel group ---

TEST(FuelGroup, EveryFuelIdPaddedAndUnpadded) {
  // Only the full padded code is recognised. "1", a trailing blank, or a blank in place of the
  // first zero gives -1, just as an unknown or empty id does.
  const std::vector<std::pair<std::string, int>> cases = {
      {Id(1), 3}, {Id(2), 3},  {Id(3), 3}, {Id(8), 3}, {Id(4), 4}, {Id(5), 4},        {Id(6), 5},
      {Id(7), 5}, {Id(9), -1}, {"", -1},   {"1", -1},  {"8", -1},  {Id(1) + " ", -1}, {" " + Id(1).substr(1), -1}};
  for (const auto& [fuel, group] : cases) {
    SCOPED_TRACE("'" + fuel + "'");
    EXPECT_EQ(group, QelTanusBase::GetFuelGroup(fuel));
  }
}

// --- serial numbers ---

TEST_F(RecordTest, SerialsByCounterAndWorkplaceYear) {
  struct Case {
    const char* name;
    std::string stored;
    int year;
    int rc;
    std::string counter;
    std::string serial;
  };
  // The counter holds a base for the year plus a six-digit number: 2008 starts at 8000000, so the
  // first serial stores 8000001. In 2009 the stored 8000124 lies below that year's base, and
  // counting restarts at 9000001. With the clock set back, the counter still goes up, to 9000051,
  // while the serial takes its year from the clock and 51 from the counter. After 8999999 the next
  // number would run into the next base, so it is refused.
  const std::vector<Case> cases = {
      {"first in 2008", "0", 2008, 0, "8000001", "2008/000001"},
      {"within the year", "8000123", 2008, 0, "8000124", "2008/000124"},
      {"a new year", "8000124", 2009, 0, "9000001", "2009/000001"},
      {"clock set back", "9000050", 2008, 0, "9000051", "2008/000051"},
      {"past 999 999 refused", "8999999", 2008, QelTransBase::kCounterExhausted, "8999999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Change(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(102)}}, "PAR_TANSZAM", c.stored);
    g_workplace = MidYear(c.year);
    ASSERT_EQ(0, map.BeginTransaction("test"));
    // Both outputs start with odd values, so the checks show that a refusal resets them to "" and
    // 0.
    std::string serial = "x";
    int32_t counter = -1;
    EXPECT_EQ(c.rc, map.TakeNextCertificateNumber(&serial, &counter));
    // A refused number rolled its level back: the outer commit reports it.
    ASSERT_EQ(c.rc == 0 ? 0 : QelTransBase::kRolledBackCommit, map.EndTransaction(true));
    EXPECT_EQ(c.serial, serial);
    EXPECT_EQ(c.rc == 0 ? std::stol(c.counter) : 0, counter);
    auto rows = Rows(map.dbAlap, "PARTNER", {"PAR_ID", "PAR_TANSZAM"});
    for (auto& r : rows) {
      if (r["PAR_ID"] == Id(102)) {
        EXPECT_EQ(c.counter, r["PAR_TANSZAM"]);
      }
    }
  }
}

// Tried with three partners and then with one; both are refused with 10002, and the counter stays
// at 0.
TEST_F(RecordTest, SerialNeedsExactlyTwoPartners) {
  Add(map.dbAlap, "PARTNER", {{"PAR_ID", Id(103)}, {"PAT_ID", Id(1)}, {"PAR_TANSZAM", "5"}});
  std::string serial;
  int32_t counter = 0;
  EXPECT_EQ(10002, map.TakeNextCertificateNumber(&serial, &counter));
  Remove(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(103)}});
  Remove(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(101)}});
  EXPECT_EQ(10002, map.TakeNextCertificateNumber(&serial, &counter));
  EXPECT_EQ("", serial);
  EXPECT_EQ(0, counter);
  // Partner 102 is the only one left here, so the first row is the one that holds the counter.
  EXPECT_EQ("0", Rows(map.dbAlap, "PARTNER", {"PAR_TANSZAM"})[0]["PAR_TANSZAM"]);
}

TEST_F(RecordTest, TwoConnectionsNeverShareASerial) {
  QelMuszMap other;
  const int32_t second = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, second);
  ASSERT_EQ(0, other.Init(second));
  std::vector<std::string> serials;
  for (int i = 0; i < 3; ++i) {
    // The two connections take turns without an outer transaction, so each draw has to see the
    // number the other one has just stored.
    for (QelMuszMap* m : {&map, &other}) {
      std::string serial;
      int32_t counter = 0;
      ASSERT_EQ(0, m->TakeNextCertificateNumber(&serial, &counter));
      serials.push_back(serial);
    }
  }
  std::sort(serials.begin(), serials.end());
  // After sorting, equal serials would be neighbours. The width is fixed, so text order is number
  // order, and the last of six draws is 6.
  EXPECT_EQ(serials.end(), std::adjacent_find(serials.begin(), serials.end()));
  EXPECT_EQ("2008/000006", serials.back());
}

TEST_F(RecordTest, TwoProcessesTakingSerialsAtOnceNeverShareOne) {
  qeltest::TempDir dir("serials");
  qeltest::ChildProcess child("take-serials", {dir.Path("child.txt"), "2008", "2005"});
  // The child is bound and waiting at this point, so 'G' sets it off just as the parent's own loop
  // begins.
  ASSERT_EQ('R', child.Receive());
  child.Send('G');
  std::set<std::string> serials;
  for (int i = 0; i < kSerialsEach; ++i) {
    std::string serial;
    int32_t counter = 0;
    ASSERT_EQ(0, map.TakeNextCertificateNumber(&serial, &counter));
    serials.insert(serial);
  }
  // Waiting for the exit makes sure that the child's file is complete before it is read.
  ASSERT_EQ(0, child.Wait());
  const std::vector<std::string> theirs = Lines(dir.Path("child.txt"));
  EXPECT_EQ(static_cast<size_t>(kSerialsEach), theirs.size());
  serials.insert(theirs.begin(), theirs.end());
  // The set drops repeats, so 600 entries mean that no serial came twice, within a process or
  // between them. The highest being 600 shows that no number was skipped either.
  EXPECT_EQ(static_cast<size_t>(2 * kSerialsEach), serials.size());
  EXPECT_EQ("2008/000600", *serials.rbegin());
}

// --- log numbers and the replacement log ---

class LogTest : public RecordTest {
protected:
  void SetUp() override {
    RecordTest::SetUp();
    // These two identifiers become part of the log number: 123 appears in it as 0123, and the 1 of
    // partner 102 as the single digit after it.
    Change(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(101)}}, "PAR_AZONOSITO", "123");
    Change(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(102)}}, "PAR_AZONOSITO", "1");
  }
  int Take(std::map<std::string, std::string>& row) { return map.GetPotloNaplo(&row); }
  std::string Counter() {
    auto rows = Rows(map.dbNaplo, "NAPLO_INC", {"NAI_ERTEK"});
    // Unless there is exactly one counter row, the result is the number of rows in brackets, which
    // no expected value equals.
    return rows.size() == 1 ? rows[0]["NAI_ERTEK"] : "<" + std::to_string(rows.size()) + ">";
  }
};

TEST_F(LogTest, FirstReuseSettlementAndNewYear) {
  std::map<std::string, std::string> row{{"EGYEB", "marad"}};
  ASSERT_EQ(0, Take(row));
  // P, county code 01, 0123, site 1, counter 0001 and server year 05. The counter row stores the
  // next number to give, so it reads 2 afterwards.
  EXPECT_EQ("P0101231000105", row["NAP_SZAM"]);
  EXPECT_EQ(Id(3), row["NAT_ID"]);
  EXPECT_EQ(Id(1), row["NAA_ID"]);
  EXPECT_EQ("", row["NAP_IKTATOSZAM"]);
  // The call fills its own columns into the map and leaves other entries there alone.
  EXPECT_EQ("marad", row["EGYEB"]);
  EXPECT_EQ("2", Counter());
  const std::string first = row["NAP_ID"];

  std::map<std::string, std::string> again;
  ASSERT_EQ(0, Take(again));
  // While a log is still open, with NAA_ID 1, the call gives that log back and draws no number.
  EXPECT_EQ(first, again["NAP_ID"]);
  EXPECT_EQ(1, Count(map.dbNaplo, "NAPLO"));
  EXPECT_EQ("2", Counter());

  // Moving the log on to state 2 closes it, so the next call has to make a new one.
  Change(map.dbNaplo, "NAPLO", "NAP_ID", {{"NAP_ID", first}}, "NAA_ID", Id(2));
  std::map<std::string, std::string> next;
  ASSERT_EQ(0, Take(next));
  EXPECT_EQ("P0101231000205", next["NAP_SZAM"]);
  EXPECT_EQ("3", Counter());

  Change(map.dbNaplo, "NAPLO", "NAP_ID", {{"NAP_ID", next["NAP_ID"]}}, "NAA_ID", Id(2));
  // Only the server clock moves, and that is enough: the number ends in 06 and counting starts
  // again at 0001.
  g_server = MidYear(2006);
  std::map<std::string, std::string> newYear;
  ASSERT_EQ(0, Take(newYear));
  EXPECT_EQ("P0101231000106", newYear["NAP_SZAM"]);
  EXPECT_EQ("2", Counter());
  EXPECT_EQ(3, Count(map.dbNaplo, "NAPLO"));
}

TEST_F(LogTest, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    const char* field;
    const char* partner;
    std::string value;
    int rc;
  };
  const std::vector<Case> cases = {
      {"two-digit site", "PAR_AZONOSITO", "102", "10", 2040},
      {"missing county", "MEK_ID", "101", Id(99), 10002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a station of its own, so the value changed in one can't affect the next.
    kindtest::KindStation fresh;
    QelMuszMap m;
    ASSERT_EQ(0, m.Init(fresh.connection));
    Change(m.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(std::stoi(c.partner))}}, c.field, c.value);
    std::map<std::string, std::string> row;
    EXPECT_EQ(c.rc, m.GetPotloNaplo(&row));
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(0, Count(m.dbNaplo, "NAPLO"));
    EXPECT_EQ(0, Count(m.dbNaplo, "NAPLO_INC"));
    // The call opened its own transaction, and a refusal must not leave it open.
    EXPECT_EQ(0, m.trans.Depth());
  }
}

TEST_F(LogTest, NestedInAnOuterTransaction) {
  ASSERT_EQ(0, map.BeginTransaction("kulso"));
  std::map<std::string, std::string> row;
  ASSERT_EQ(0, Take(row));
  // The call has closed its own level, and the outer one is still open. The log and its counter
  // therefore go together when that one is rolled back.
  EXPECT_EQ(1, map.trans.Depth());
  ASSERT_EQ(0, map.EndTransaction(false));
  EXPECT_EQ(0, Count(map.dbNaplo, "NAPLO"));
  EXPECT_EQ(0, Count(map.dbNaplo, "NAPLO_INC"));
}

TEST_F(LogTest, TwoWorkplacesEndWithOneOpenLog) {
  QelMuszMap other;
  const int32_t second = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, second);
  ASSERT_EQ(0, other.Init(second));
  std::map<std::string, std::string> a, b;
  ASSERT_EQ(0, map.BeginTransaction("mentes"));
  ASSERT_EQ(0, Take(a));
  // The other workplace waits for the first save's transaction; it must not create its own log.
  ASSERT_EQ(0, map.EndTransaction(true));
  // The first log is committed and still open, so the second workplace takes it over instead of
  // drawing a number.
  ASSERT_EQ(0, other.GetPotloNaplo(&b));
  EXPECT_EQ(a["NAP_ID"], b["NAP_ID"]);
  EXPECT_EQ(1, Count(map.dbNaplo, "NAPLO"));
}

TEST_F(LogTest, TwoProcessesEnsuringAtOnceGetOneLog) {
  qeltest::TempDir dir("logs");
  qeltest::ChildProcess child("ensure-logs", {dir.Path("child.txt"), "2008", "2005"});
  ASSERT_EQ('R', child.Receive());
  std::vector<std::string> ours;
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    child.Send('G');
    std::map<std::string, std::string> row;
    ASSERT_EQ(0, Take(row));
    // The child must be done before the log is settled. If it came later, it would find no open
    // log and make a second one for the round.
    ASSERT_EQ('D', child.Receive());
    ours.push_back(row["NAP_ID"]);
    EXPECT_EQ(round, Count(map.dbNaplo, "NAPLO"));
    // Settle this round's log, so the next round has none open.
    Change(map.dbNaplo, "NAPLO", "NAP_ID", {{"NAP_ID", row["NAP_ID"]}}, "NAA_ID", Id(2));
  }
  child.Send('E');
  ASSERT_EQ(0, child.Wait());
  // Same ids in the same order, so both processes got the same log in each of the five rounds.
  EXPECT_EQ(ours, Lines(dir.Path("child.txt")));
}

TEST_F(LogTest, CountyCodeAndCounterPieces) {
  std::map<std::string, std::string> county{{"regi", "x"}};
  EXPECT_EQ(10002, map.GetCountyCode(Id(99), &county));
  // A failed lookup empties the map, so the old entry doesn't survive as if it belonged to the
  // county.
  EXPECT_TRUE(county.empty());
  ASSERT_EQ(0, map.GetCountyCode(Id(8), &county));
  EXPECT_EQ("08", county["MEK_KOD"]);
  // There is no counter row yet, and the call reports that with 10002 instead of creating one.
  EXPECT_EQ(10002, map.IncLogCounter(Id(3)));
  Add(map.dbNaplo, "NAPLO", {{"NAP_ID", Id(1)}, {"NAT_ID", Id(3)}, {"NAP_SZAM", "P01012310001A7"}});
  Add(map.dbNaplo, "NAPLO", {{"NAP_ID", Id(2)}, {"NAT_ID", Id(3)}, {"NAP_SZAM", "P0101231000104"}});
  int year = -1;
  ASSERT_EQ(0, map.GetLastLogNumber(Id(3), &year));
  // The year is the last two digits of a log number: 04 gives 4, while the number ending in A7
  // yields no year.
  EXPECT_EQ(4, year);
}

// --- validity ---

class ValidityTest : public RecordTest {
protected:
  // A rule matching fuel, class, use and proof-sheet type 1 with design 1, its conditions given.
  void Rule(int erk, int erv, int years, std::vector<std::pair<std::string, int>> conditions, bool design = true) {
    Add(map.dbNaplo, "ERVENYES_KAPCS",
        {{"ERK_ID", Id(erk)},
         {"ERV_ID", Id(erv)},
         {"IGT_ID", Id(1)},
         {"KVO_ID", Id(1)},
         {"HA_ID", Id(1)},
         {"SZH_ID", Id(1)}});
    // Without this row the rule isn't tied to the design and is passed over.
    if (design) Add(map.dbNaplo, "MOTKEV_ERVKAP", {{"MKK_ID", Id(1)}, {"ERK_ID", Id(erk)}});
    Add(map.dbNaplo, "ERVENYESSEG", {{"ERV_ID", Id(erv)}, {"ERV_EV", std::to_string(years)}});
    int n = 0;
    for (const auto& [relation, bound] : conditions) {
      // Gives each condition an id of its own, 11 and 12 for rule 1 and 21 for rule 2, as long as
      // a rule has fewer than ten.
      const int erek = erk * 10 + ++n;
      Add(map.dbNaplo, "ERVRELKAP_ERVKAP", {{"EREK_ID", Id(erek)}, {"ERK_ID", Id(erk)}});
      Add(map.dbNaplo, "ERV_REL_KAPCS", {{"EREK_ID", Id(erek)}, {"ERR_ID", relation}, {"ELK_ID", Id(erek)}});
      // A negative bound leaves the age row out, which is how a case gets a condition without a
      // bound.
      if (bound >= 0) Add(map.dbNaplo, "ELETKOR", {{"ELK_ID", Id(erek)}, {"ELK_EV", std::to_string(bound)}});
    }
  }
  // Passes the same ids that Rule stores, so only first year, conditions and design row decide.
  int Calc(int firstYear, int* years) { return map.CalcValidity(firstYear, Id(1), Id(1), Id(1), Id(1), Id(1), years); }
};

TEST_F(ValidityTest, RelationsAgainstAge) {
  struct Case {
    const char* name;
    const char* relation;
    int bound;
    int firstYear;  // the workplace clock shows 2008
    int rc;
  };
  // Age is the workplace year less the first year, so 1997 gives 11. Relation 1 means above, 2
  // below and 3 at most: 10 is not above 10, 4 is not below 4, but 0 is at most 0. An unknown
  // relation or a missing bound never holds.
  const std::vector<Case> cases = {
      {"age 0, at most 0", "3", 0, 2008, 0},      {"age 0, above 0", "1", 0, 2008, 10002},
      {"age 10, above 10", "1", 10, 1998, 10002}, {"age 11, above 10", "1", 10, 1997, 0},
      {"age 3, below 4", "2", 4, 2005, 0},        {"age 4, below 4", "2", 4, 2004, 10002},
      {"relation 4", "4", 0, 2008, 10002},        {"missing bound", "3", -1, 2008, 10002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table :
         {"ERVENYES_KAPCS", "MOTKEV_ERVKAP", "ERVRELKAP_ERVKAP", "ERV_REL_KAPCS", "ELETKOR", "ERVENYESSEG"}) {
      RdmTable t(map.dbNaplo, table);
      // The cases share one station, so the rule of the previous case has to go before the next is
      // stored.
      t.TruncateTable();
    }
    Rule(1, 1, 4, {{c.relation, c.bound}});
    int years = -1;
    EXPECT_EQ(c.rc, Calc(c.firstYear, &years));
    // Where no rule decides, the output is set to 0 and doesn't keep its -1.
    EXPECT_EQ(c.rc == 0 ? 4 : 0, years);
  }
}

TEST_F(ValidityTest, FirstDecidingRuleInStoredOrder) {
  // At age 0 the first condition fails and the second holds, so one holding condition is enough.
  // Rule 2 would hold too, but the earlier rule has already decided for 4 years.
  Rule(1, 1, 4, {{"1", 50}, {"3", 0}});  // second condition holds
  Rule(2, 2, 2, {{"3", 0}});
  int years = 0;
  ASSERT_EQ(0, Calc(2008, &years));
  EXPECT_EQ(4, years);
}

TEST_F(ValidityTest, RulesWithoutDesignOrConditionsArePassedOver) {
  Rule(1, 1, 9, {{"3", 0}}, false);
  Rule(2, 2, 8, {});
  Rule(3, 3, 2, {{"3", 0}});
  int years = 0;
  ASSERT_EQ(0, Calc(2008, &years));
  EXPECT_EQ(2, years);
  // An empty id matches no stored rule, and the 2 from the call before is reset to 0.
  EXPECT_EQ(10002, map.CalcValidity(2008, Id(1), Id(1), Id(1), "", Id(1), &years));
  EXPECT_EQ(0, years);
}

// --- subjective rows ---

class SubjTest : public RecordTest {
protected:
  // Check n's result item; index "0" pass, "1" fail, "2" third, others as given.
  void Result(int check, const std::string& index) {
    const std::string item = "ITEM" + index;
    // A result is stored in two steps: the check points to an item, and the item to its index.
    // Checks with the same index share one item.
    map.CreateValue("SZUBJEKTIV", "ERTEKEK", Id(check)) = item;
    map.CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", item) = index;
  }
  std::vector<std::string> Written() {
    std::vector<std::string> out;
    for (auto& r : Rows(map.dbNaplo, "SZUBJEKTIV", {"SVT_ID", "TAN_ID", "SUB_STATUSZ"}))
      out.push_back(N(r["SVT_ID"]) + ":" + r["SUB_STATUSZ"] + (r["TAN_ID"] == Id(77) ? "" : "?"));
    return out;
  }
};

TEST_F(SubjTest, GroupTablesOfEveryKind) {
  struct Case {
    int kind;
    std::vector<std::string> rows;
  };
  // Check 22 fails, check 20 is the third result, every other check passes.
  const std::vector<Case> cases = {{1, {"1:1", "2:1"}},
                                   {13, {"1:1", "2:1"}},
                                   {2, {"1:1", "2:1", "3:2"}},
                                   {3, {"1:0", "2:1", "3:2", "4:0"}},
                                   {4, {"1:1", "2:1", "3:1", "4:0"}},
                                   {5, {"5:0", "6:1", "7:1", "8:0"}},
                                   {6, {}},
                                   {7, {}},
                                   {12, {}},
                                   {14, {}},
                                   {16, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    RdmTable(map.dbNaplo, "SZUBJEKTIV").TruncateTable();
    map.Clear();
    modeltest::ModelBuilder(map).Kind(Id(c.kind));
    for (int check = 9; check <= 31; ++check) Result(check, check == 22 ? "1" : check == 20 ? "2" : "0");
    ASSERT_EQ(0, map.BeginTransaction("test"));
    EXPECT_EQ(0, map.WriteSubjResults(map, Id(77)));
    ASSERT_EQ(0, map.EndTransaction(true));
    EXPECT_EQ(c.rows, Written());
  }
  map.Clear();
  // The unpadded kind isn't recognised, so it counts as a kind without groups.
  modeltest::ModelBuilder(map).Kind("1");
  EXPECT_EQ(0, map.WriteSubjResults(map, Id(77)));
  EXPECT_TRUE(Written().empty());
}

TEST_F(SubjTest, StatusRule) {
  struct Case {
    const char* name;
    int written;
    std::vector<std::string> indexes;
    std::string status;
  };
  // In the general rule a single "1" among the indexes gives status 0, and everything else gives
  // 1, even an empty list. One-to-one groups turn "0" into 1, "1" into 0 and keep "2"; other
  // indexes or none give 0, and with several the last one counts.
  const std::vector<Case> cases = {
      {"general, no results", 1, {}, "1"}, {"general 0 2 1", 2, {"0", "2", "1"}, "0"},
      {"general 0 2", 5, {"0", "2"}, "1"}, {"general other", 6, {"7"}, "1"},
      {"one-to-one 1", 3, {"1"}, "0"},     {"one-to-one 0", 4, {"0"}, "1"},
      {"one-to-one 2", 8, {"2"}, "2"},     {"one-to-one other", 3, {"7"}, "0"},
      {"one-to-one none", 4, {}, "0"},     {"one-to-one last decides", 8, {"1", "0"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmTable(map.dbNaplo, "SZUBJEKTIV").TruncateTable();
    EXPECT_EQ(0, map.WriteSubjResult(c.indexes, Id(77), Id(c.written)));
    EXPECT_EQ(std::vector<std::string>{std::to_string(c.written) + ":" + c.status}, Written());
  }
}

TEST_F(SubjTest, IdFailureOnTheThirdOfFourGroups) {
  modeltest::ModelBuilder(map).Kind(Id(3));
  // Leaves two ids to draw, so the first two groups are written and the third one fails.
  SetCounter("10039", "999999998");
  // The failed draw dooms the transaction, so the rows are read before it ends.
  ASSERT_EQ(0, map.BeginTransaction("test"));
  EXPECT_EQ(QelTransBase::kCounterExhausted, map.WriteSubjResults(map, Id(77)));
  EXPECT_EQ((std::vector<std::string>{"1:1", "2:1"}), Written());
  ASSERT_EQ(0, map.EndTransaction(false));
  EXPECT_TRUE(Written().empty());
}

TEST_F(SubjTest, IndexLookupCreatesOnlyTheListKeys) {
  std::string index = "regi";
  EXPECT_FALSE(map.GetSubjResultIndex(map, Id(9), &index));
  EXPECT_EQ("", index);
  // The lookup creates the list itself but no entry for the check, so asking for a missing result
  // doesn't make the check look answered.
  EXPECT_NE(nullptr, map.FindKey("SZUBJEKTIV", "ERTEKEK"));
  EXPECT_EQ(nullptr, map.FindValue("SZUBJEKTIV", "ERTEKEK", Id(9)));
  Result(9, "2");
  EXPECT_TRUE(map.GetSubjResultIndex(map, Id(9), &index));
  EXPECT_EQ("2", index);
}

}  // namespace
