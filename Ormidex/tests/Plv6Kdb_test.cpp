// The workshop car-data link on the real libqeldbcli.so over our workshop stand-in and an invented
// car-data fixture: construction and its probes, each broken link of the chain from a station
// vehicle to a model's names, the choice among a client's vehicles, the S-table boundary, the
// values' rules, and the writes of own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FailureLoop.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/Plv6Kdb.h"
#include "QelCliStl/DbDescError.h"
#include "WorkshopCarStation.h"

namespace {

using plv6test::kCar;
using plv6test::StationId;
using plv6test::WorkshopCarStation;

struct Line {
  long number;
  std::string name;
  long code;
  std::string factory;
  std::string own;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "{" << l.number << " " << l.code << " '" << l.factory << "' '" << l.own << "'}";
}

std::vector<Line> Lines(Plv6Kdb& link, const std::string& vehicle, bool onlyWithValue = false) {
  std::vector<AutoDataSt> read{{9, "régi", 9, "x", "y"}};
  link.GetDataList(vehicle, read, onlyWithValue);
  std::vector<Line> lines;
  for (const AutoDataSt& l : read) lines.push_back({l.OrderNum, l.Name, l.NameCode, l.DataLine, l.SDataLine});
  return lines;
}

// The count of a table's rows, through the client layer.
int Rows(WorkshopCarStation& s, const char* db, const char* table) {
  RdmTable t(s.map[db], table);
  return t.Select("") ? t.Size() : 0;
}

struct OwnRow {
  long dcode, nameCode;
  int dtype, flag;
  long vtk, address;
  bool operator==(const OwnRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OwnRow& r) {
  return out << "{" << r.dcode << " " << r.nameCode << " " << r.dtype << " " << r.flag << " " << r.vtk << "}";
}

std::vector<OwnRow> OwnRows(WorkshopCarStation& s) {
  RdmTable t(s.map["AUTODATA"], "SDatas");
  std::vector<OwnRow> rows;
  if (!t.Select("")) return rows;
  while (t.Fetch())
    rows.push_back(
        {t["DCODE"], t["NAMECODE"], static_cast<char>(t["DTYPE"]), static_cast<char>(t["FLAG"]), t["VTK"], t["ADDR"]});
  std::sort(rows.begin(), rows.end(), [](const OwnRow& a, const OwnRow& b) { return a.dcode < b.dcode; });
  return rows;
}

// NEXTSDATA of AUTOSYS; -1 without its row.
long NextSData(WorkshopCarStation& s) {
  RdmTable t(s.map["AUTODATA"], "AUTOSYS");
  return t.Go(0) ? static_cast<long>(t["NEXTSDATA"]) : -1;
}

long Blobs(WorkshopCarStation& s) {
  qeltest::SqliteStation file(s.File());
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(file.Db(), "SELECT count(*) FROM qeldb_fileblob", -1, &q, nullptr);
  sqlite3_step(q);
  const long n = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  return n;
}

std::string Own(Plv6Kdb& link, long code) {
  for (const Line& l : Lines(link, kCar))
    if (l.code == code) return l.own;
  return "?";
}

TEST(Plv6Kdb, ReadsTheModelsNamesWithFactoryAndOwnValues) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  EXPECT_FALSE(link.systemRecords.at("AUTODATA"));
  EXPECT_FALSE(link.systemRecords.at("KORVELT"));
  EXPECT_EQ(plv6test::kVtk, link.companyData.second);
  // 501: factory rows of DCODE 5 and 9, the higher decides; 33 has no value.
  const std::vector<Line> all = {{1, "Alapjárati fordulatszám", 501, "850", ""},
                                 {2, "Olajhőmérséklet", 64, "80", "85"},
                                 {3, "Előgyújtás", 33, "", ""}};
  EXPECT_EQ(all, Lines(link, kCar));
  EXPECT_EQ(std::vector<Line>(all.begin(), all.begin() + 2), Lines(link, kCar, true));
  EXPECT_FALSE(link.IsAUModell(kCar));
}

// Each link of the chain broken in turn: no list, false, 10002, and nothing written.
TEST(Plv6Kdb, AVehicleThatCannotBeTracedHasNoLinesAndStoresNothing) {
  struct Case {
    const char* name;
    std::function<void(WorkshopCarStation&)> build;
  };
  const std::string u1 = StationId("U1");
  const std::vector<Case> cases = {
      {"no owner row", [&](WorkshopCarStation& s) { s.Link(u1, 7), s.WorkshopVehicle(70, 7, 100); }},
      {"no workshop link", [&](WorkshopCarStation& s) { s.Vehicle(kCar, u1), s.WorkshopVehicle(70, 7, 100); }},
      {"no workshop vehicle", [&](WorkshopCarStation& s) { s.Vehicle(kCar, u1), s.Link(u1, 7); }},
      {"no model", [&](WorkshopCarStation& s) { s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555); }},
      {"no type",
       [&](WorkshopCarStation& s) {
         s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555), s.Model(555, 99);
       }},
      {"no make",
       [&](WorkshopCarStation& s) {
         s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555), s.Model(555, 99), s.Type(99, 98);
       }},
      {"no names in the category",
       [&](WorkshopCarStation& s) {
         s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555), s.Model(555, 99), s.Type(99, 98),
             s.Make(98, 'Z');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkshopCarStation s;
    c.build(s);
    s.Name('A', 1, 501, "Alapjárat");
    s.Value(false, 555, 5, 501, "800");
    Plv6Kdb link(s.connection);
    EXPECT_EQ(std::vector<Line>{}, Lines(link, kCar));
    EXPECT_FALSE(link.IsAUModell(kCar));
    EXPECT_EQ(10002, link.SetDataList(kCar, {{501, "900"}}));
    EXPECT_EQ(0, Rows(s, "AUTODATA", "SDatas"));
    EXPECT_EQ(0, Rows(s, "AUTODATA", "AUTOSYS"));
    // No transaction was left open: one begins here.
    EXPECT_TRUE(link.dbMap.BeginTrans("probe", true));
    link.dbMap.EndTrans(false);
  }
}

// A workshop client with two vehicles: the station vehicle's plate, else its chassis number,
// picks one; with neither the highest UCode decides.
TEST(Plv6Kdb, OfAClientsVehiclesThePlateThenTheChassisNumberThenTheHighestCodeDecides) {
  struct Case {
    const char* name;
    std::string plate, chassis;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plate of the lower code", "AAA111", "", "dtype1"},
      {"chassis of the lower code", "", "VIN1", "dtype1"},
      {"plate before chassis", "BBB222", "VIN1", "dtype2"},
      {"neither: the highest UCode", "XXX999", "NOVIN", "dtype2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkshopCarStation s;
    s.Vehicle(kCar, StationId("U1"), c.plate, c.chassis);
    s.Link(StationId("U1"), 7);
    s.WorkshopVehicle(72, 7, 200, "BBB222", "VIN2");
    s.WorkshopVehicle(71, 7, 100, "AAA111", "VIN1");
    s.WorkshopVehicle(80, 8, 300, "AAA111", "VIN1");  // another client's
    for (const long model : {100L, 200L, 300L}) s.Model(model, 10);
    s.Type(10, 1);
    s.Make(1, 'A');
    s.Name('A', 1, 501, "Alapjárat");
    s.Value(false, 100, 1, 501, "dtype1");
    s.Value(false, 200, 2, 501, "dtype2");
    s.Value(false, 300, 3, 501, "dtype3");
    Plv6Kdb link(s.connection);
    const std::vector<Line> lines = Lines(link, kCar);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(c.expected, lines[0].factory);
  }
}

// Codes of 10 000 000 and over are in the S tables, for models, types and makes alike.
TEST(Plv6Kdb, CodesFromTenMillionAreLookedUpInTheSTables) {
  struct Case {
    const char* name;
    long model, type, make;
  };
  const std::vector<Case> cases = {
      {"all plain at 9 999 999", 9999999, 9999999, 9999999},
      {"S model at 10 000 000", 10000000, 5, 5},
      {"S type", 5, 10000000, 5},
      {"S make", 5, 5, 10000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkshopCarStation s;
    s.Vehicle(kCar, StationId("U1"));
    s.Link(StationId("U1"), 7);
    s.WorkshopVehicle(70, 7, c.model);
    s.Model(c.model, c.type, "AU-1");
    s.Type(c.type, c.make);
    s.Make(c.make, 'A');
    // The same codes in the other table lead nowhere.
    s.Add("AUTODATA", c.model >= 10000000 ? "Model" : "SModel", {{"MCODE", c.model}, {"TCODE", 404}});
    s.Name('A', 1, 501, "Alapjárat");
    s.Value(false, c.model, 1, 501, "800");
    Plv6Kdb link(s.connection);
    EXPECT_EQ((std::vector<Line>{{1, "Alapjárat", 501, "800", ""}}), Lines(link, kCar));
    EXPECT_TRUE(link.IsAUModell(kCar));
  }
}

TEST(Plv6Kdb, OnlyDataRowsOfTypeZeroCarryAValue) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  s.Name('A', 4, 900, "Csak más típus");
  s.Name('A', 5, 901, "Vegyes");
  s.Value(false, 100, 20, 900, "nem érték", 3);
  s.Value(false, 100, 21, 901, "jó", 0);
  s.Value(false, 100, 30, 901, "magasabb, de 2-es", 2);
  s.Value(true, 100, 40, 900, "saját 1-es", 1);
  Plv6Kdb link(s.connection);
  const std::vector<Line> lines = Lines(link, kCar);
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ((Line{4, "Csak más típus", 900, "", ""}), lines[3]);
  EXPECT_EQ((Line{5, "Vegyes", 901, "jó", ""}), lines[4]);
  EXPECT_EQ(3u, Lines(link, kCar, true).size());
  // A name whose rows are all of another type: nothing to compare with, nothing written.
  const long blobs = Blobs(s);
  EXPECT_EQ(0, link.SetDataList(kCar, {{900, "új"}}));
  EXPECT_EQ(blobs, Blobs(s));
  EXPECT_EQ(-1, NextSData(s));
}

TEST(Plv6Kdb, AModelWithoutDataRowsListsEveryNameEmpty) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  s.Vehicle(StationId("C2"), StationId("U2"));
  s.Link(StationId("U2"), 9);
  s.WorkshopVehicle(90, 9, 101);
  s.Model(101, 10);
  Plv6Kdb link(s.connection);
  const std::vector<Line> lines = Lines(link, StationId("C2"));
  ASSERT_EQ(3u, lines.size());
  for (const Line& l : lines) EXPECT_EQ("", l.factory + l.own) << l;
  EXPECT_EQ(std::vector<Line>{}, Lines(link, StationId("C2"), true));
}

// The library's workshop row: present with the link database open, and its link the workshop's.
TEST(Plv6Kdb, TheLibrarysWorkshopRowMakesTheLinkWhenTheLinkDatabaseIsOpen) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  const kvq::WorkshopRow& row = kvq::Workshop();
  ASSERT_TRUE(row.present && row.make);
  EXPECT_TRUE(row.present(s.map));
  std::unique_ptr<Abs2kdb> made(row.make(s.connection));
  ASSERT_NE(nullptr, dynamic_cast<Plv6Kdb*>(made.get()));
  std::vector<AutoDataSt> lines;
  made->GetDataList(kCar, lines, true);
  EXPECT_EQ(2u, lines.size());

  clitest::UserStation plain;
  DbDescMap map;
  map.SetConnection(plain.Connect(clitest::kAdminName, clitest::kAdminPassword));
  ASSERT_TRUE(map.OpenAllTablespaces());
  EXPECT_FALSE(row.present(map));
}

TEST(Plv6Kdb, ConstructionFailsWithoutASystemTableOrTheCompanyRecord) {
  {
    WorkshopCarStation s;
    {
      qeltest::SqliteStation file(s.File(), true);
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(file.Db(), "DELETE FROM qeldb_company", nullptr, nullptr, nullptr));
    }
    try {
      Plv6Kdb link(s.connection);
      FAIL() << "no company record";
    } catch (const QelExceptBase& e) {
      EXPECT_EQ(10002, e.GetCode());
    }
  }
  // A station without the workshop databases.
  clitest::UserStation plain;
  const int32_t connection = plain.Connect(clitest::kAdminName, clitest::kAdminPassword);
  {
    qeltest::SqliteStation file(plain.File(), true);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(file.Db(), "INSERT INTO qeldb_company (id, head, second) VALUES (1, 0, 1)",
                                      nullptr, nullptr, nullptr));
  }
  EXPECT_THROW(Plv6Kdb link(connection), QelExceptBase);
}

// 501's factory value shown is that of DCODE 9 ("850"), not of the first row (DCODE 5, "800"):
// storing the value shown writes nothing (mended: the first row was compared).
TEST(Plv6KdbWrite, AValueEqualToTheOwnOrTheFactoryValueShownWritesNothing) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  const long blobs = Blobs(s);
  EXPECT_EQ(0, link.SetDataList(kCar, {{64, "85"}, {501, "850"}}));
  EXPECT_EQ(1u, OwnRows(s).size());
  EXPECT_EQ(blobs, Blobs(s));
  EXPECT_EQ(-1, NextSData(s));
  EXPECT_EQ(0, link.SetDataList(kCar, {}));
  EXPECT_EQ(1u, OwnRows(s).size());
}

TEST(Plv6KdbWrite, NewValuesGetOwnRowsNumberedFromAnEmptyCounterRow) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  // 501 differs from its factory value; 33 has no value at all.
  EXPECT_EQ(0, link.SetDataList(kCar, {{501, "900"}, {33, "12"}}));
  const std::vector<OwnRow> rows = OwnRows(s);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ((OwnRow{1, 501, 0, 0, plv6test::kVtk, rows[0].address}), rows[0]);
  EXPECT_EQ((OwnRow{2, 33, 0, 0, plv6test::kVtk, rows[1].address}), rows[1]);
  EXPECT_EQ(3, NextSData(s)) << "the row was made with every field 1, then raised twice";
  RdmTable list(s.map["AUTODATA"], "SDataList");
  ASSERT_TRUE(list.Select(""));
  EXPECT_EQ(3, list.Size());
  ASSERT_TRUE(list.Locate("DCODE", "2", 0));
  EXPECT_EQ(100, static_cast<long>(list["MCODE"]));
  EXPECT_EQ(2, static_cast<long>(list["DCODE"]));
  EXPECT_EQ(plv6test::kVtk, static_cast<long>(list["VTK"]));
  EXPECT_EQ("900", Own(link, 501));
  EXPECT_EQ("12", Own(link, 33));
}

// With two own rows of a name the one shown (the higher DCODE) is the one rewritten (mended).
TEST(Plv6KdbWrite, ADifferentOwnValueReplacesItsBlobInPlace) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  s.Value(true, 100, 990, 64, "régebbi");
  Plv6Kdb link(s.connection);
  EXPECT_EQ("85", Own(link, 64));
  const std::vector<OwnRow> before = OwnRows(s);
  const long blobs = Blobs(s);
  EXPECT_EQ(0, link.SetDataList(kCar, {{64, "hosszabb érték"}}));
  EXPECT_EQ(before, OwnRows(s)) << "same row, same address";
  EXPECT_EQ(blobs, Blobs(s)) << "no block left without a row";
  EXPECT_EQ("hosszabb érték", Own(link, 64));
  EXPECT_EQ(-1, NextSData(s));
  EXPECT_EQ(0, link.SetDataList(kCar, {{64, "hosszabb érték"}}));
  EXPECT_EQ(blobs, Blobs(s));
}

TEST(Plv6KdbWrite, AnUnknownNameCodeRollsBackWhatWasStoredBeforeIt) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  const long blobs = Blobs(s);
  try {
    link.SetDataList(kCar, {{501, "900"}, {64, "99"}, {77, "más kategóriáé"}});
    FAIL() << "77 is not a name of the category";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10002, e.GetCode());
  }
  EXPECT_EQ(1u, OwnRows(s).size());
  EXPECT_EQ("85", Own(link, 64));
  EXPECT_EQ(-1, NextSData(s));
  EXPECT_EQ(blobs, Blobs(s)) << "the new row's block went with the transaction";
}

TEST(Plv6KdbWrite, ARunningTransactionIsJoinedAndLeftToItsOwner) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  ASSERT_TRUE(s.map.BeginTrans("outer", true));
  EXPECT_EQ(0, link.SetDataList(kCar, {{501, "900"}}));
  EXPECT_EQ(2u, OwnRows(s).size());
  // Still running: a begin here joins it.
  EXPECT_FALSE(s.map.BeginTrans("again"));
  s.map.EndTrans(false);
  EXPECT_EQ(1u, OwnRows(s).size());
  EXPECT_EQ(-1, NextSData(s));
}

// Write 1, 2, 3 … failing in turn: the lines are stored whole or not at all, the counter and the
// blocks with them.
TEST(Plv6KdbWrite, AFailingWriteLeavesAllOrNothing) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  auto* failNth = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, failNth);
  const long blobs = Blobs(s);
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { failNth(s.connection, nth, 10006); };
  loop.operation = [&] {
    try {
      return link.SetDataList(kCar, {{64, "90"}, {501, "900"}, {33, "12"}}) == 0;
    } catch (const QelExceptBase&) {
      return false;
    }
  };
  loop.check = [&](bool completed, int) {
    EXPECT_EQ(completed ? "90" : "85", Own(link, 64));
    EXPECT_EQ(completed ? "900" : "", Own(link, 501));
    EXPECT_EQ(completed ? 3u : 1u, OwnRows(s).size());
    EXPECT_EQ(completed ? 3 : -1, NextSData(s));
    EXPECT_EQ(blobs + (completed ? 2 : 0), Blobs(s));
  };
  EXPECT_GT(loop.Run(), 5);
}

// A joined call that fails leaves the owner nothing to commit: its level ends with rollback.
TEST(Plv6KdbWrite, AFailureInsideAJoinedTransactionMakesTheOwnersCommitFail) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  Plv6Kdb link(s.connection);
  ASSERT_TRUE(s.map.BeginTrans("outer", true));
  EXPECT_THROW(link.SetDataList(kCar, {{501, "900"}, {77, "más"}}), DbDescError);
  EXPECT_THROW(s.map.EndTrans(true), QelExceptBase);
  EXPECT_EQ(1u, OwnRows(s).size());
  EXPECT_EQ(-1, NextSData(s));
}

// With AUTOSYS answering 10025 no counter can be read: a new own row is refused with that code
// and nothing is written, while an own row that exists is still rewritten.
TEST(Plv6KdbWrite, ASystemCounterRecordRefusesNewOwnRows) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  ASSERT_EQ(0, WorkshopCarStation::MarkSystemTable(s.connection, 0, 10011));
  Plv6Kdb link(s.connection);
  EXPECT_TRUE(link.systemRecords.at("AUTODATA"));
  EXPECT_FALSE(link.systemRecords.at("KORVELT"));
  ASSERT_EQ(0, WorkshopCarStation::MarkSystemTable(s.connection, 2, 10001));
  EXPECT_TRUE(Plv6Kdb(s.connection).systemRecords.at("KORVELT"));
  try {
    link.SetDataList(kCar, {{64, "86"}, {501, "900"}});
    FAIL() << "a new row needs the counter";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10025, e.GetCode());
  }
  EXPECT_EQ("85", Own(link, 64));
  EXPECT_EQ(0, link.SetDataList(kCar, {{64, "86"}}));
  EXPECT_EQ("86", Own(link, 64));
  EXPECT_EQ(1u, OwnRows(s).size());
}

// Another workplace: writes new own values for name codes args[1] .. args[1]+args[2]-1 of the
// vehicle args[0], one call each, once told to go.
int WriteOwnValues(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t rc = 0;
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword, &rc);
  if (connection == 0) return 2;
  try {
    Plv6Kdb link(connection);
    self.Send('R');
    if (self.Receive() != 'G') return 3;
    const long first = std::stol(args[1]);
    for (long code = first; code < first + std::stol(args[2]); ++code)
      if (link.SetDataList(args[0], {{static_cast<int32_t>(code), "v" + std::to_string(code)}}) != 0) return 4;
  } catch (const QelExceptBase&) {
    return 5;
  }
  return 0;
}
const bool kWriteOwnValues = qeltest::RegisterChildRole("plv6-write", WriteOwnValues);

TEST(Plv6KdbWrite, TwoWorkplacesWritingAtOnceNeverShareANumber) {
  WorkshopCarStation s;
  plv6test::Standard(s);
  constexpr int kEach = 15;
  for (int i = 0; i < 2 * kEach; ++i) s.Name('A', 10 + i, 1000 + i, "Név " + std::to_string(i));
  qeltest::ChildProcess one("plv6-write", {kCar, "1000", std::to_string(kEach)});
  qeltest::ChildProcess two("plv6-write", {kCar, std::to_string(1000 + kEach), std::to_string(kEach)});
  ASSERT_EQ('R', one.Receive());
  ASSERT_EQ('R', two.Receive());
  one.Send('G');
  two.Send('G');
  EXPECT_EQ(0, one.Wait());
  EXPECT_EQ(0, two.Wait());
  std::vector<long> numbers;
  for (const OwnRow& r : OwnRows(s))
    if (r.nameCode >= 1000) numbers.push_back(r.dcode);
  std::sort(numbers.begin(), numbers.end());
  std::vector<long> expected;
  for (long n = 1; n <= 2 * kEach; ++n) expected.push_back(n);
  EXPECT_EQ(expected, numbers);
  EXPECT_EQ(2 * kEach + 1, NextSData(s));
}

}  // namespace
