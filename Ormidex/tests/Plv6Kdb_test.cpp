// The workshop car-data link on the real libqeldbcli.so over our workshop stand-in and an invented
// car-data fixture: construction and its probes, each broken link of the chain from a station
// vehicle to a model's names, the choice among a client's vehicles, the S-table boundary, the
// values' rules, and the writes of own values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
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
      {"no type", [&](WorkshopCarStation& s) {
         s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555), s.Model(555, 99);
       }},
      {"no make", [&](WorkshopCarStation& s) {
         s.Vehicle(kCar, u1), s.Link(u1, 7), s.WorkshopVehicle(70, 7, 555), s.Model(555, 99), s.Type(99, 98);
       }},
      {"no names in the category", [&](WorkshopCarStation& s) {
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

}  // namespace
