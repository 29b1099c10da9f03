// The writers a measured certificate's save runs: the certificate's parties row, the measured
// values of a group's grid and the completed certificate row, on a seeded station file inside a
// model transaction the test ends, checked row by row.
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GridModel.h"
#include "KindStation.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "ValidityVehicle.h"
#include "QelUtils/QelDateTime.h"
#include "Win/Clock.h"

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace certificate_writers_test {

using kindtest::Add;
using kindtest::Change;
using kindtest::Remove;
using modeltest::Id;
using Params = std::map<std::string, std::string>;

// Server time in Unix seconds. It is a global because the clock hook is a plain function that
// cannot capture a fixture. SetUp resets it before each test, and a test may move it afterwards,
// before it calls the writer.
int64_t g_server = 0;
int64_t g_workplace = 0;
// Stands in for the server's clock: it ignores its first argument, hands out the current g_server
// and reports success with 0.
int32_t ServerClock(int32_t, int64_t* seconds) {
  *seconds = g_server;
  return 0;
}
int64_t WorkplaceClock() { return g_workplace; }

// Takes the parts as UTC, not local time: 12:00 on 15 June 2008 given here reads as 14:00:00 in
// the DATUM text a save writes.
int64_t Utc(int y, int mo, int d, int h, int mi) {
  qelDate::QelDateTime t(static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d), static_cast<short>(h),
                         static_cast<short>(mi), 0, false);
  return t.ToUnixTime();
}

// Strips the leading zeros of a padded id so that expected rows stay short. A code of zeros alone
// gives "0", and an empty one stays empty, so a missing id still differs from id zero.
std::string N(const std::string& code) {
  size_t i = code.find_first_not_of('0');
  return i == std::string::npos ? (code.empty() ? "" : "0") : code.substr(i);
}

// Shared base of the three writer fixtures: it fixes both clocks, runs a writer inside a
// transaction and reads certificate rows back as texts.
class WriterTest : public kindtest::KindTest {
protected:
  // Both clocks start at the same instant, so dates and times in the expected rows are constants.
  // A test that changes g_server alone makes the two differ.
  void SetUp() override {
    KindTest::SetUp();
    g_server = Utc(2008, 6, 15, 12, 0);
    g_workplace = g_server;
    QelTransBase::SetServerClock(ServerClock);
    win::SetSystemClock(WorkplaceClock);
  }
  // The clock hooks are static and outlive the fixture. Left in place they would feed these fixed
  // times to whichever test runs next.
  void TearDown() override {
    QelTransBase::SetServerClock(nullptr);
    win::SetSystemClock(nullptr);
  }
  // Replaces the counter's row instead of adding a second one, so the table holds a single NEXTID
  // for the name. The failure tests use it to put a counter at its end.
  void SetCounter(const char* name, const std::string& next) {
    Remove(map.dbNaplo, "NOXKNAPLOSYS", "TABLE_NAME", {{"TABLE_NAME", name}});
    Add(map.dbNaplo, "NOXKNAPLOSYS", {{"TABLE_NAME", name}, {"NEXTID", next}});
  }
  // Runs the writer inside a transaction that commits.
  int InTransaction(const std::function<int()>& writer) {
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return the writer's code.
    EXPECT_EQ(0, map.BeginTransaction("test"));
    const int rc = writer();
    // A writer that failed may have rolled its level back, which the commit then reports.
    const int end = map.EndTransaction(true);
    if (rc == 0) {
      EXPECT_EQ(0, end);
    }
    return rc;
  }
  int CertificateCount() {
    RdmTable t(map.dbNaplo, "TANUSITVANY");
    t.Select("", 5);
    return t.Size();
  }
  // The first certificate row's columns as texts; one-byte flags as their byte's number.
  std::map<std::string, std::string> Certificate(const std::string& tanId = "") {
    RdmTable t(map.dbNaplo, "TANUSITVANY");
    std::vector<std::string> names;
    t.GetFieldNames(names);
    t.Select("", 5);
    while (t.Fetch()) {
      // An empty tanId accepts the first row fetched, so tests that save repeatedly empty the
      // table first or pass the id.
      if (!tanId.empty() && std::string(t["TAN_ID"]) != tanId) continue;
      std::map<std::string, std::string> row;
      for (const std::string& n : names)
        row[n] = (n == "TAN_ELSOFORG" || n == "TAN_NYOMTATHATO") ? std::to_string(int(char(t[n]))) : std::string(t[n]);
      return row;
    }
    // With no matching row the map is empty, and row["X"] then yields "" as an empty column would.
    // A test that expects empty columns should also check one that must be filled.
    return {};
  }
};

// --- parties ---

class PartiesTest : public WriterTest {
protected:
  // Seeds one vehicle with its owners and four staff rows, of which 11 is a valid clerk and 12 a
  // valid issuer. Rows 13 and 14 exist to be refused.
  void SetUp() override {
    WriterTest::SetUp();
    // DGT_ID tells the staff types apart: the tests accept type 2 as the clerk and type 1 as the
    // issuer.
    Add(map.dbAlap, "DOLGOZO",
        {{"DOL_ID", Id(11)}, {"DGT_ID", Id(2)}, {"DOL_NEV", "Kovács Ügyintéző"}, {"DOL_AZONOSITO", "UGY-11"}});
    Add(map.dbAlap, "DOLGOZO",
        {{"DOL_ID", Id(12)}, {"DGT_ID", Id(1)}, {"DOL_NEV", "Tóth Tanúsító"}, {"DOL_AZONOSITO", "TAN-12"}});
    {
      // Written through the table directly because DOL_TOROLT is set as a one-byte value, while
      // the other staff rows are given as texts. Apart from that flag the row would pass as a
      // clerk.
      RdmTable t(map.dbAlap, "DOLGOZO");
      t.ClearRecBuffer();
      t["DOL_ID"] = Id(13);
      t["DGT_ID"] = Id(2);
      t["DOL_NEV"] = "Törölt Ügyintéző";
      t["DOL_TOROLT"] = static_cast<char>(1);
      t.Append();
    }
    Add(map.dbAlap, "DOLGOZO", {{"DOL_ID", Id(14)}, {"DGT_ID", Id(3)}, {"DOL_NEV", "Más Típus"}});
    // The lookup ids run from 1 to 6 without a repeat, so a writer that swaps two of these columns
    // fails the comparison.
    Add(map.dbNaplo, "GEPJARMU",
        {{"GJ_ID", Id(21)},
         {"BES_ID", Id(1)},
         {"KVO_ID", Id(2)},
         {"HA_ID", Id(3)},
         {"MKK_ID", Id(4)},
         {"GJF_ID", Id(5)},
         {"SZH_ID", Id(6)},
         {"GJ_RENDSZAM", "ABC123"},
         {"GJ_GYARTMANY", "Skoda"},
         {"GJ_TIPUS", "Octavia"},
         {"GJ_MODELL", "Combi"},
         {"GJ_ALVAZSZAM", "TMB123"},
         {"GJ_GYARTASIEV", "2001"},
         {"GJ_FORGALOMBA", "20010301"}});
    // The former owner is added first and has an end date, while the current link has "0". A
    // writer that took the first link without looking at GJUF_VEGE would store client 42 instead
    // of 41.
    Add(map.dbNaplo, "GEPJ_UGYFEL",
        {{"GJUF_ID", Id(30)}, {"GJ_ID", Id(21)}, {"UF_ID", Id(42)}, {"GJUF_VEGE", "20050101"}});
    Add(map.dbNaplo, "GEPJ_UGYFEL", {{"GJUF_ID", Id(31)}, {"GJ_ID", Id(21)}, {"UF_ID", Id(41)}, {"GJUF_VEGE", "0"}});
    Add(map.dbNaplo, "UGYFEL", {{"UF_ID", Id(41)}, {"CIM_ID", Id(3)}, {"UF_NEV", "Tulaj Tamás"}});
    Add(map.dbNaplo, "UGYFEL", {{"UF_ID", Id(42)}, {"CIM_ID", Id(4)}, {"UF_NEV", "Előző Tulaj"}});
  }
  // A complete set of parameters that saves with 0. The issuer is left empty, which is allowed,
  // and tests change single entries to reach the other outcomes.
  Params Base() {
    return {{"GJ_ID", Id(21)},         {"UGYI_DOL_ID", Id(11)},     {"TANA_DOL_ID", ""},    {"IGT_ID", Id(1)},
            {"PLASZ_ID", Id(2)},       {"NAP_ID", Id(9)},           {"MIN_ID", Id(1)},      {"KM_ORA_ALLAS", "123456"},
            {"KIALLITAS", "20080615"}, {"ERVENYESSEG", "20120615"}, {"MUNKALAPSZAM", "77"}, {"PPO_ID", Id(3)},
            {"ELSOFORG", "1"}};
  }
  // The parameters go in by reference because the writer changes them: it puts in the new TAN_ID
  // and adds keys that were missing.
  int Save(Params& p) {
    return InTransaction([&] { return map.WriteCertificateParties(p); });
  }
};

// clang-format off
TEST_F(PartiesTest, VehicleFoundFillsEveryParty) {
  Params p = Base();
  ASSERT_EQ(0, Save(p));
  auto row = Certificate();
  EXPECT_EQ(p["TAN_ID"], row["TAN_ID"]);
  EXPECT_EQ(23u, p["TAN_ID"].size());
  // Shows how texts are joined: type and model run together without a blank, "Octavia" and "Combi"
  // giving "OctaviaCombi", while street and number get one blank, as in "Fő utca 1.". Clerk and
  // issuer columns come from the staff rows, not from the parameters.
  const std::map<std::string, std::string> expected = {
      {"TAN_FU_IRSZ", "1111"}, {"TAN_FU_NEV", "Próba Vizsgálóállomás"}, {"TAN_FU_TELEPUL", "Budapest"},
      {"TAN_FU_KOZTERHSZ", "Fő utca 1."}, {"TAN_FH_IRSZ", "9021"}, {"TAN_FH_NEV", "Győri Telephely"},
      {"TAN_FH_TELEPUL", "Győr"}, {"TAN_FH_KOZTERHSZ", "Baross út 5/B"}, {"TAN_ELSOFORG", "1"},
      {"IGT_ID", Id(1)}, {"PLASZ_ID", Id(2)}, {"NAP_ID", Id(9)}, {"BES_ID", Id(1)}, {"MIN_ID", Id(1)},
      {"KVO_ID", Id(2)}, {"HA_ID", Id(3)}, {"MKK_ID", Id(4)}, {"GJF_ID", Id(5)}, {"SZH_ID", Id(6)},
      {"TAN_RENDSZAM", "ABC123"}, {"TAN_GYARTMANY", "Skoda"}, {"TAN_TIPUSKIVITEL", "OctaviaCombi"},
      {"TAN_ALVAZSZAM", "TMB123"}, {"TAN_GYARTASI_EV", "2001"}, {"TAN_FORGALOMBA", "20010301"},
      {"TAN_UF_NEV", "Tulaj Tamás"}, {"TAN_UF_IRSZAM", "1146"}, {"TAN_UF_TELEPUL", "Budapest"},
      {"TAN_UF_KUZTERHSZ", "Hungária körút 40"}, {"TAN_KILOMETER", "123456"}, {"TAN_KIALLITAS", "20080615"},
      {"TAN_LETREHOZAS", std::to_string(g_server)}, {"TAN_ERVENYES", "20120615"}, {"TAN_UGYINTEZO", "UGY-11"},
      {"TAN_UGYINTEZONEV", "Kovács Ügyintéző"}, {"TAN_TANADO", ""}, {"TAN_TANADONEV", ""},
      {"TAN_NYOMTATHATO", "1"}, {"TAN_MUNKALAPSZAM", "77"}, {"PPO_ID", Id(3)}};
  for (const auto& [column, value] : expected) {
    SCOPED_TRACE(column);
    EXPECT_EQ(value, row[column]);
  }
}
// clang-format on

TEST_F(PartiesTest, OwnerChainBrokenAtEachLink) {
  // A gap in the chain from vehicle through link and client to address is no error: the save still
  // answers 0 and leaves empty what it could not reach. The cases change the database
  // cumulatively, so their order matters.
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::string name_, postcode;
  };
  // Each case breaks one more link, from the far end back to the vehicle.
  // clang-format off
  const std::vector<Case> cases = {
      {"no address row", [&] { Remove(map.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(3)}}); }, "Tulaj Tamás", ""},
      {"no client row", [&] { Remove(map.dbNaplo, "UGYFEL", "UF_ID", {{"UF_ID", Id(41)}}); }, "", ""},
      {"no current link", [&] {
         // The client removed by the case before is put back, so the empty name here can come only
         // from the closed link.
         Add(map.dbNaplo, "UGYFEL", {{"UF_ID", Id(41)}, {"CIM_ID", Id(3)}, {"UF_NEV", "Tulaj Tamás"}});
         // An end date before the fixed clock of 2008 closes the last open link, leaving the
         // vehicle with former owners alone.
         Change(map.dbNaplo, "GEPJ_UGYFEL", "GJUF_ID", {{"GJUF_ID", Id(31)}}, "GJUF_VEGE", "20070101");
       }, "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Certificate() reads the first row, so the row of the previous case has to go before this
    // save.
    RdmTable(map.dbNaplo, "TANUSITVANY").TruncateTable();
    c.breakIt();
    Params p = Base();
    EXPECT_EQ(0, Save(p));
    auto row = Certificate();
    EXPECT_EQ(c.name_, row["TAN_UF_NEV"]);
    EXPECT_EQ(c.postcode, row["TAN_UF_IRSZAM"]);
    EXPECT_EQ("", row["TAN_UF_KUZTERHSZ"]);
    // The vehicle's own columns are filled whatever happens to the owner, which also proves that a
    // row was written at all.
    EXPECT_EQ("ABC123", row["TAN_RENDSZAM"]);
  }
}

// Unlike a missing clerk, a missing vehicle leaves a row behind: company, site and given ids are
// stored and TAN_ID is returned, although the code is 10002. A caller cannot conclude from 10002
// alone that nothing was written.
TEST_F(PartiesTest, VehicleMissingAppendsTheStationPartAndAnswers10002) {
  Params p = Base();
  p["GJ_ID"] = Id(99);
  EXPECT_EQ(10002, Save(p));
  auto row = Certificate();
  EXPECT_EQ(p["TAN_ID"], row["TAN_ID"]);
  EXPECT_EQ("Fő utca 1.", row["TAN_FU_KOZTERHSZ"]);
  EXPECT_EQ(Id(9), row["NAP_ID"]);
  EXPECT_EQ("", row["TAN_RENDSZAM"]);
  EXPECT_EQ("", row["TAN_UGYINTEZO"]);
  // The printable flag stays 0 on such a partial row, where a complete save sets it to 1.
  EXPECT_EQ("0", row["TAN_NYOMTATHATO"]);
}

// The clerk is mandatory and the issuer optional, but an issuer that is given must exist and have
// the right type. Each refusal answers 10002 and leaves no row.
TEST_F(PartiesTest, ClerkAndIssuerMustBeInServiceOfTheirType) {
  struct Case {
    const char* name;
    std::string clerk, issuer;
    int rc;
    std::string tanado;
  };
  // Id 11 as issuer and id 12 as clerk are existing staff in the wrong role, so these cases fail
  // on the type and not on a missing row.
  const std::vector<Case> cases = {
      {"clerk and issuer found", Id(11), Id(12), 0, Id(12)},
      {"no issuer", Id(11), "", 0, ""},
      {"clerk missing", Id(99), "", 10002, ""},
      {"clerk of another type", Id(14), "", 10002, ""},
      {"clerk is an issuer", Id(12), "", 10002, ""},
      {"clerk deleted", Id(13), "", 10002, ""},
      {"no clerk", "", "", 10002, ""},
      {"issuer missing", Id(11), Id(99), 10002, ""},
      {"issuer is a clerk", Id(11), Id(11), 10002, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmTable(map.dbNaplo, "TANUSITVANY").TruncateTable();
    Params p = Base();
    p["UGYI_DOL_ID"] = c.clerk;
    p["TANA_DOL_ID"] = c.issuer;
    EXPECT_EQ(c.rc, Save(p));
    EXPECT_EQ(c.rc == 0 ? 1 : 0, CertificateCount());
    if (c.rc != 0) {
      // A refused save must not hand out an id, since no certificate row exists for it.
      EXPECT_EQ(0u, p.count("TAN_ID"));
      continue;
    }
    auto row = Certificate();
    EXPECT_EQ(c.tanado, row["TAN_TANADO"]);
    EXPECT_EQ(c.tanado.empty() ? "" : "Tóth Tanúsító", row["TAN_TANADONEV"]);
  }
}

TEST_F(PartiesTest, FirstRegistrationFlagAndStreetForms) {
  // Only the exact text "1" sets the flag. Neither blanks nor a longer number are trimmed or
  // converted, so " 1" and "11" both give 0.
  const std::vector<std::pair<std::string, std::string>> flags = {{"1", "1"},  {"", "0"},   {"0", "0"},
                                                                  {"11", "0"}, {" 1", "0"}, {"1 ", "0"}};
  for (const auto& [value, byte] : flags) {
    SCOPED_TRACE("ELSOFORG '" + value + "'");
    RdmTable(map.dbNaplo, "TANUSITVANY").TruncateTable();
    Params p = Base();
    p["ELSOFORG"] = value;
    ASSERT_EQ(0, Save(p));
    EXPECT_EQ(byte, Certificate()["TAN_ELSOFORG"]);
  }
  struct Street {
    std::string street, number, expected;
  };
  // The blank between street and number is put in even when one or both are empty, so two empty
  // parts still give a column of one blank.
  const std::vector<Street> streets = {{"a", "b", "a b"}, {"", "b", " b"}, {"a", "", "a "}, {"", "", " "}};
  for (const Street& s : streets) {
    SCOPED_TRACE("'" + s.expected + "'");
    RdmTable(map.dbNaplo, "TANUSITVANY").TruncateTable();
    // Address 2 belongs to the site. The company's address 1 stays as seeded, and the check at the
    // end of the loop shows that the two are not mixed up.
    Change(map.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(2)}}, "CIM_KOZTER", s.street);
    Change(map.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(2)}}, "CIM_HAZSZAM", s.number);
    Params p = Base();
    ASSERT_EQ(0, Save(p));
    auto row = Certificate();
    EXPECT_EQ(s.expected, row["TAN_FH_KOZTERHSZ"]);
    EXPECT_EQ("Fő utca 1.", row["TAN_FU_KOZTERHSZ"]);
  }
}

// 26 characters of type and 7 of model make 33. The joined text is cut to 30, so four letters of
// the model, ABCD, remain.
TEST_F(PartiesTest, TypeAndModelCutAt30) {
  Change(map.dbNaplo, "GEPJARMU", "GJ_ID", {{"GJ_ID", Id(21)}}, "GJ_TIPUS", std::string(26, 'T'));
  Change(map.dbNaplo, "GEPJARMU", "GJ_ID", {{"GJ_ID", Id(21)}}, "GJ_MODELL", "ABCDEFG");
  Params p = Base();
  ASSERT_EQ(0, Save(p));
  EXPECT_EQ(std::string(26, 'T') + "ABCD", Certificate()["TAN_TIPUSKIVITEL"]);
}

// The company street is not shortened as type and model are: 80 characters, a blank and the house
// number do not fit, and the writer answers 2040 with neither a row nor a TAN_ID.
TEST_F(PartiesTest, TooLongStreetLeavesNothing) {
  Change(map.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(1)}}, "CIM_KOZTER", std::string(80, 'u'));
  Params p = Base();
  EXPECT_EQ(2040, Save(p));
  EXPECT_EQ(0, CertificateCount());
  EXPECT_EQ(0u, p.count("TAN_ID"));
}

// Vehicle and clerk are enough for a save. The writer inserts the other keys with empty values, so
// a caller finds them in its map afterwards.
TEST_F(PartiesTest, MissingParametersAreAddedEmpty) {
  Params p = {{"GJ_ID", Id(21)}, {"UGYI_DOL_ID", Id(11)}};
  ASSERT_EQ(0, Save(p));
  for (const char* key : {"IGT_ID", "PLASZ_ID", "NAP_ID", "ELSOFORG", "MIN_ID", "KM_ORA_ALLAS", "KIALLITAS",
                          "ERVENYESSEG", "TANA_DOL_ID", "MUNKALAPSZAM", "PPO_ID"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(1u, p.count(key));
    EXPECT_EQ("", p[key]);
  }
  EXPECT_EQ("", Certificate()["PLASZ_ID"]);
}

// --- measured values ---

struct CellAt {
  // The column id and its position in the grid are separate: {3, 1, "n"} is column 3 shown in
  // first place. The type defaults to 3, the plain kind whose cell text is stored as it stands.
  CellAt(int c, int p, std::string v, int t = 3, std::string f = "")
      : column(c), position(p), value(std::move(v)), fieldType(t), field(std::move(f)) {}
  int column;    // MO_ID number
  int position;  // column position in the group
  std::string value;
  int fieldType;
  std::string field;  // empty: a field of its own
};

// Builds a grid in the model by rows, runs the measured value writer over one group and turns the
// two result tables into short texts that can be compared in order.
class MeasuredTest : public WriterTest {
protected:
  // One grid row of the group: its measurement type at the row position with its cells.
  void Row(int group, int mtip, int row, const std::vector<CellAt>& cells) {
    // Row position, group and type make the member's key: Row(3, 5, 1, ...) gives "1_3_5", and its
    // cell in column 3 gets the field "F_1_3_5_3". Two rows of a group need different positions or
    // types, or their keys collide.
    const std::string key = std::to_string(row) + "_" + std::to_string(group) + "_" + std::to_string(mtip);
    std::vector<gridtest::CellSpec> specs;
    for (const CellAt& c : cells) {
      const std::string field = c.field.empty() ? "F_" + key + "_" + std::to_string(c.column) : c.field;
      gridtest::CellSpec cellDef;
      cellDef.cell = "C_" + key + "_" + std::to_string(c.column);
      cellDef.column = std::to_string(c.position);
      cellDef.fields = {{field, Id(3)}};
      specs.push_back(cellDef);
      // Ties the cell name to its group, measurement type and column ids. The position alone would
      // not do, since one position can hold different columns in different rows.
      map.CreateValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", cellDef.cell) =
          Id(group) + "_" + Id(mtip) + "_" + Id(c.column);
      gridtest::Column(map, Id(group), Id(c.column), cellDef.column, "Oszlop");
      modeltest::ModelBuilder(map).Register(field, c.fieldType);
    }
    gridtest::Member(map, key, Id(group), mtip, std::to_string(row), "1", specs);
    for (const CellAt& c : cells) {
      // Has to build the same field name as the loop above, or the value is stored under a field
      // that no cell refers to.
      const std::string field = c.field.empty() ? "F_" + key + "_" + std::to_string(c.column) : c.field;
      map.CreateValue(key, "CELLAMEZOK_ADATAI", field) = c.value;
    }
  }
  void Data(const std::string& field, const std::string& value) {
    modeltest::ModelBuilder(map).DataField(field, 1, value);
  }
  // The map serves both as the writer and as the model it reads. The certificate id 77 is the one
  // Results() expects in each row.
  int Write(int group) {
    return InTransaction([&] { return map.WriteMeasuredValues(&map, Id(group), Id(77)); });
  }
  // "type/column/value/success/gas" per result row, "adf/#result/value" per factory row ("#-": no
  // result row).
  std::vector<std::string> Results() {
    // Also refills ids, the list by which Factory() turns a MEE_ID into a row index, so it has to
    // run before Factory().
    std::vector<std::string> out;
    ids.clear();
    RdmTable t(map.dbNaplo, "MERESI_EREDMENY");
    t.Select("", 5);
    while (t.Fetch()) {
      ids.push_back(std::string(t["MEE_ID"]));
      EXPECT_EQ("", std::string(t["MUS_ID"]));
      EXPECT_EQ(Id(77), std::string(t["TAN_ID"]));
      out.push_back(N(t["MTIP_ID"]) + "/" + N(t["MO_ID"]) + "/" + std::string(t["MEE_EREDMENY"]) + "/" +
                    std::to_string(int(char(t["MEE_SIKERES"]))) + "/" + std::to_string(int(char(t["MEE_GAZ"]))));
    }
    return out;
  }
  // Shows a factory row's link as an index into the last Results(): "1/#2/c" is item 1 with value
  // c, tied to the third result row. A "?" marks an id that is not among those results.
  std::vector<std::string> Factory() {
    std::vector<std::string> out;
    RdmTable t(map.dbNaplo, "GYARI_ADAT");
    t.Select("", 5);
    while (t.Fetch()) {
      const std::string mee = t["MEE_ID"];
      const auto at = std::find(ids.begin(), ids.end(), mee);
      out.push_back(N(t["ADF_ID"]) + "/#" +
                    (mee.empty()       ? "-"
                     : at == ids.end() ? "?"
                                       : std::to_string(at - ids.begin())) +
                    "/" + std::string(t["GYA_ERTEK"]));
    }
    return out;
  }
  // Clears the model as well as both tables, since grid rows and data fields of an earlier case
  // would otherwise be written again.
  void Reset() {
    map.Clear();
    RdmTable(map.dbNaplo, "MERESI_EREDMENY").TruncateTable();
    RdmTable(map.dbNaplo, "GYARI_ADAT").TruncateTable();
  }
  // MEE_ID values in the order the last Results() fetched them.
  std::vector<std::string> ids;
};

// In the results, column 3 is written with gas flag 0 and column 4 with 1. Columns 1 and 2 are
// factory data and go to the other table, except that group 7 also writes column 1 as a result,
// with flags that follow the fuel. A row lacking a column 4 that the group has still gets an empty
// result, as in "6/4//1/1".
TEST_F(MeasuredTest, GoldenRowsPerGroup) {
  struct Case {
    const char* name;
    std::function<void()> build;
    int group;
    // Rows in the order they are written. The comparison is by position, so a change in the order
    // of the walk fails here even if the values are right.
    std::vector<std::string> results, factory;
  };
  using V = std::vector<std::string>;
  // clang-format off
  const std::vector<Case> cases = {
      {"group 3 of three columns", [&] { Row(3, 5, 1, {{3, 1, "n"}, {4, 2, "g"}, {1, 3, "f"}}); }, 3, {}, {}},
      {"start beyond the ring", [&] { Row(3, 5, 1, {{3, 1, "n"}, {4, 2, "g"}}); }, 3, {}, {}},
      {"group 7, fuel group 3",
       [&] { Data("HAJTOANYAG_ID", Id(1)); Row(7, 22, 1, {{1, 1, "f"}, {3, 2, "n"}}); }, 7,
       V{"7/1/f/1/0", "7/3/n/1/0"}, V{"1/#0/f"}},
      {"group 7, fuel group 4",
       [&] { Data("HAJTOANYAG_ID", Id(4)); Row(7, 22, 1, {{1, 1, "f"}, {3, 2, "n"}}); }, 7,
       V{"7/1/f/1/1", "7/3/n/1/0"}, V{"1/#0/f"}},
      {"group 7, fuel group 5",
       [&] { Data("HAJTOANYAG_ID", Id(6)); Row(7, 22, 1, {{1, 1, "f"}, {3, 2, "n"}}); }, 7,
       V{"7/1/f/1/0", "7/1/f/1/1", "7/3/n/1/0"}, V{"1/#0/f", "1/#1/f"}},
      {"group 7 without a fuel", [&] { Row(7, 22, 1, {{1, 1, "f"}, {3, 2, "n"}}); }, 7, V{"7/3/n/1/0"}, V{}},
      {"group 11 ring 2 3 4 1",
       [&] { Row(11, 5, 1, {{1, 1, "a"}, {3, 2, "n"}, {4, 3, "g"}, {2, 4, "b"}}); }, 11,
       V{"5/3/n/1/0", "5/4/g/1/1"}, V{"2/#0/b", "2/#1/b", "1/#0/a", "1/#1/a"}},
      {"default group from 3",
       [&] { Row(1, 5, 1, {{1, 1, "a"}, {2, 2, "b"}, {3, 3, "n"}, {4, 4, "g"}}); }, 1,
       V{"5/3/n/1/0", "5/4/g/1/1"}, V{"1/#0/a", "2/#0/b"}},
      // The ring reaches each row's factory cell before its results: the interval still belongs to
      // its own row's result, never the row before.
      {"a factory cell read before its row's results belongs to its own row",
       [&] { Row(1, 5, 1, {{3, 1, "n"}, {4, 2, "g"}, {1, 3, "a"}}); Row(1, 6, 2, {{3, 1, "m"}, {1, 3, "c"}}); }, 1,
       V{"5/3/n/1/0", "5/4/g/1/1", "6/3/m/1/0", "6/4//1/1"}, V{"1/#0/a", "1/#2/c"}},
      {"kind 9 writes type 1 as 11", [&] { modeltest::ModelBuilder(map).Kind(Id(9)); Row(1, 1, 1, {{3, 3, "n"}}); }, 1,
       V{"11/3/n/1/0"}, V{}},
      {"kind 1 keeps type 1", [&] { modeltest::ModelBuilder(map).Kind(Id(1)); Row(1, 1, 1, {{3, 3, "n"}}); }, 1,
       V{"1/3/n/1/0"}, V{}},
      {"idle summary once per group",
       [&] {
         // N_ALAPJARAT_0 is empty, so the summary takes 900 from N_ALAPJARAT_N, while the gas side
         // uses its 800 directly. Types 35 and 12 are both written as 12, and the summary rows
         // precede the first grid row's values without being repeated for the second.
         Data("N_ALAPJARAT_0", "");
         Data("N_ALAPJARAT_N", "900");
         Data("G_ALAPJARAT_0", "800");
         Row(1, 35, 1, {{3, 3, "a"}, {4, 4, "b"}});
         Row(1, 12, 2, {{3, 3, "c"}, {4, 4, "d"}});
       },
       1, V{"12/3/900/1/0", "12/3/a/1/0", "12/4/800/1/1", "12/4/b/1/1", "12/3/c/1/0", "12/4/d/1/1"}, V{}},
      {"summary 17 from position 6",
       [&] { Row(1, 28, 1, {{3, 3, "n"}, {5, 5, ""}, {8, 6, "x"}}); Row(1, 5, 2, {{5, 5, "Hiba"}, {3, 3, "m"}}); }, 1,
       V{"17/8/x/1/0", "17/3/n/0/0", "5/3/m/0/0"}, V{}},
      {"evaluation cells",
       [&] {
         // Columns 5 and 8 hold the evaluation. One "Hiba" is enough to store success 0 even
         // beside a "Rendben", while empty cells count as passed.
         Row(1, 5, 1, {{3, 3, "a"}, {5, 1, "Rendben"}, {8, 2, "Hiba"}});
         Row(1, 6, 2, {{3, 3, "b"}, {5, 1, ""}, {8, 2, ""}});
         Row(1, 7, 3, {{3, 3, "c"}, {5, 1, "Rendben"}, {8, 2, "Rendben"}});
       },
       1, V{"5/3/a/0/0", "6/3/b/1/0", "7/3/c/1/0"}, V{}},
      // Position 4 holds column 2 in one row and the evaluation column 5 in the other.
      {"an evaluation column behind a smaller id at its position",
       [&] {
         // The column has to be looked up for each row: at position 4 "Hiba" fails the first row,
         // while "x" in the second is factory data of column 2 and leaves success at 1.
         Row(1, 5, 1, {{3, 3, "a"}, {5, 4, "Hiba"}});
         Row(1, 6, 2, {{3, 3, "b"}, {2, 4, "x"}});
       },
       1, V{"5/3/a/0/0", "6/3/b/1/0"}, V{"2/#1/x"}},
      {"typed cells 9 and 13",
       [&] {
         // The named fields of types 9 and 13 store the smoke values from the data fields, 1,25
         // and 2,5, instead of the cell's text "grid". A type 13 cell whose field has another name
         // keeps its own text, "sajat".
         Data("N_JELLEMZO_FUSTOLES", "1,25");
         Data("G_JELLEMZO_FUSTOLES", "2,5");
         Row(1, 5, 1, {{3, 3, "grid", 9, "N_FENYELNYELES_0"}, {4, 4, "grid", 13, "G_FENYELNYELES_0"}});
         Row(1, 6, 2, {{3, 3, "sajat", 13, ""}});
       },
       1, V{"5/3/1,25/1/0", "5/4/2,5/1/1", "6/3/sajat/1/0", "6/4//1/1"}, V{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.build();
    EXPECT_EQ(0, Write(c.group));
    EXPECT_EQ(c.results, Results());
    EXPECT_EQ(c.factory, Factory());
  }
}

TEST_F(MeasuredTest, FailureOfTheSecondWriterStopsWithItsCode) {
  Row(1, 5, 1, {{1, 1, "a"}, {2, 2, "b"}, {3, 3, "n"}, {4, 4, "g"}});
  // From this value one more result id can be drawn and the second draw fails. Column 3 is
  // therefore written, and the walk stops at column 4 before it reaches the factory cells.
  SetCounter("10035", "999999999");
  // The failed draw dooms the transaction, so the rows are read before it ends.
  ASSERT_EQ(0, map.BeginTransaction("test"));
  EXPECT_EQ(QelTransBase::kCounterExhausted, map.WriteMeasuredValues(&map, Id(1), Id(77)));
  EXPECT_EQ(std::vector<std::string>{"5/3/n/1/0"}, Results());
  EXPECT_TRUE(Factory().empty());
  // Ends with a rollback, since the failed draw leaves nothing that could be committed.
  EXPECT_EQ(0, map.EndTransaction(false));
}

// The row writers decide two columns themselves: a MEE_ID or factory id given by the caller is
// replaced by a new one, and MUS_ID is stored empty although "muszer" is passed. Results() checks
// the latter on each row.
TEST_F(MeasuredTest, RowWritersDrawNewIdsAndKeepMusIdEmpty) {
  QelTanusBase::MeresiEredmenyRow r;
  r.MEE_ID = "regi";
  r.MUS_ID = "muszer";
  r.MTIP_ID = Id(5);
  r.TAN_ID = Id(77);
  r.MEE_SIKERES = 1;
  r.MO_ID = Id(3);
  std::string first, second;
  ASSERT_EQ(0, map.WriteMeresiEredmeny(r, &first));
  ASSERT_EQ(0, map.WriteMeresiEredmeny(r, &second));
  EXPECT_NE(first, second);
  EXPECT_EQ(23u, first.size());
  EXPECT_EQ((std::vector<std::string>{"5/3//1/0", "5/3//1/0"}), Results());
  // Relies on the Results() call just above, which filled ids.
  EXPECT_EQ(first, ids[0]);
  QelTanusBase::GyariAdatRow g{"regi", Id(2), first, ""};
  ASSERT_EQ(0, map.WriteGyariAdat(g));
  EXPECT_EQ(std::vector<std::string>{"2/#0/"}, Factory());
}

// --- certificate row ---

class CertificateTest : public WriterTest {
protected:
  // The certificate row exists beforehand, because this writer completes a row and does not append
  // one. Its old plate and make show which columns a save overwrites.
  void SetUp() override {
    WriterTest::SetUp();
    Add(map.dbNaplo, "TANUSITVANY", {{"TAN_ID", Id(77)}, {"TAN_RENDSZAM", "REGI"}, {"TAN_GYARTMANY", "Régi"}});
    // Validity rules: groups 1 and 2 for petrol, class 1, use 1, design 1: 4 and 2 years.
    for (int group : {1, 2}) {
      // A rule is found through several link tables. All links of a rule share the number of its
      // group, so group 1 leads to 4 years and group 2 to 2 years without crossing.
      Add(map.dbNaplo, "ERVENYES_KAPCS", {{"ERK_ID", Id(group)}, {"ERV_ID", Id(group)}, {"IGT_ID", Id(group)},
                                          {"KVO_ID", Id(1)}, {"HA_ID", Id(1)}, {"SZH_ID", Id(1)}});
      Add(map.dbNaplo, "MOTKEV_ERVKAP", {{"MKK_ID", Id(1)}, {"ERK_ID", Id(group)}});
      Add(map.dbNaplo, "ERVRELKAP_ERVKAP", {{"EREK_ID", Id(group)}, {"ERK_ID", Id(group)}});
      Add(map.dbNaplo, "ERV_REL_KAPCS", {{"EREK_ID", Id(group)}, {"ERR_ID", "2"}, {"ELK_ID", Id(1)}});
      Add(map.dbNaplo, "ERVENYESSEG", {{"ERV_ID", Id(group)}, {"ERV_EV", group == 1 ? "4" : "2"}});
    }
    Add(map.dbNaplo, "ELETKOR", {{"ELK_ID", Id(1)}, {"ELK_EV", "100"}});
  }
  // Starts from an empty model, so values a test sets itself have to come after this call. SORSZAM
  // is first created empty with the other two fields and then given its value at the end.
  void Model(int kind) {
    map.Clear();
    modeltest::ModelBuilder b(map);
    b.Kind(Id(kind));
    for (const char* f : {"DATUM", "ERVENYESSEG_IDO", "SORSZAM"}) b.DataField(f);
    modeltest::AddValidityVehicle(b)
        .DataField("RENDSZAM", 1, "")
        .DataField("TIPUS", 1, std::string(26, 'T'))
        .DataField("KIVITEL", 1, "ABCDE")
        .DataField("OSSZESEN_EREDMENY_ID", 1, Id(5))
        .DataField("SORSZAM", 1, "2008/000124");
  }
  // Saves certificate 77 for site 4. With validityGiven the date in the model is used, otherwise
  // the writer works it out from the rules. Sheet type and vehicle are optional, and empty means
  // not given.
  int Write(bool validityGiven, std::string* err, const std::string& sheetType = std::string(),
            const std::string& vehicleId = std::string()) {
    return InTransaction(
        [&] { return map.WriteCertificate(map, Id(77), Id(4), validityGiven, err, sheetType, vehicleId); });
  }
  int Count(const char* table) {
    RdmTable t(map.dbNaplo, table);
    t.Select("", 5);
    return t.Size();
  }
};

// The row the station made for a sheet has no sheet type; the save's type goes in, and none given
// leaves the row's own.
TEST_F(CertificateTest, TheSavesSheetTypeFillsTheRow) {
  Model(1);
  std::string err;
  ASSERT_EQ(0, Write(false, &err, Id(1))) << err;
  EXPECT_EQ(Id(1), Certificate(Id(77))["IGT_ID"]);
  // The second save passes no sheet type, so the id still found afterwards is the one the first
  // save stored.
  ASSERT_EQ(0, Write(false, &err)) << err;
  EXPECT_EQ(Id(1), Certificate(Id(77))["IGT_ID"]);
}

// The row the station made for a sheet has neither site nor owner: a save given the vehicle fills
// them as the station's own issue does, and a row's own site and owner stay.
TEST_F(CertificateTest, TheSavesVehicleFillsTheSiteAndOwnerThePreparedRowLacks) {
  // Vehicle 21 gets a current owner here, while vehicle 22 gets none. The last case therefore
  // fills the site and leaves the owner empty.
  Add(map.dbNaplo, "GEPJ_UGYFEL", {{"GJUF_ID", Id(31)}, {"GJ_ID", Id(21)}, {"UF_ID", Id(41)}, {"GJUF_VEGE", "0"}});
  Add(map.dbNaplo, "UGYFEL", {{"UF_ID", Id(41)}, {"CIM_ID", Id(3)}, {"UF_NEV", "Tulaj Tamás"}});
  using Row = std::map<std::string, std::string>;
  const Row site = {{"TAN_FH_NEV", "Győri Telephely"}, {"TAN_FH_IRSZ", "9021"}, {"TAN_FH_TELEPUL", "Győr"},
                    {"TAN_FH_KOZTERHSZ", "Baross út 5/B"}};
  const Row owner = {{"TAN_UF_NEV", "Tulaj Tamás"}, {"TAN_UF_IRSZAM", "1146"}, {"TAN_UF_TELEPUL", "Budapest"},
                     {"TAN_UF_KUZTERHSZ", "Hungária körút 40"}};
  const Row none = {{"TAN_FH_NEV", ""}, {"TAN_FH_IRSZ", ""}, {"TAN_UF_NEV", ""}, {"TAN_UF_IRSZAM", ""}};
  // Values that differ from the seeded site and owner, so an overwrite would be visible.
  const Row own = {{"TAN_FH_NEV", "Saját Telephely"}, {"TAN_FH_IRSZ", "1000"}, {"TAN_UF_NEV", "Saját Tulaj"},
                   {"TAN_UF_IRSZAM", "2000"}};
  struct Case {
    const char* name;
    Row before;
    std::string vehicle;
    std::vector<Row> expected;
  };
  const Case cases[] = {
      {"a prepared row", {}, Id(21), {site, owner}},
      {"a prepared row, no vehicle given", {}, "", {none}},
      {"a row with its own site and owner", own, Id(21), {own}},
      {"a vehicle without a current owner", {}, Id(22), {site, {{"TAN_UF_NEV", ""}, {"TAN_UF_IRSZAM", ""}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is built anew from the case's own columns, because a site or owner filled in by the
    // previous case would count as the row's own and be kept.
    Remove(map.dbNaplo, "TANUSITVANY", "TAN_ID", {{"TAN_ID", Id(77)}});
    RdmTable t(map.dbNaplo, "TANUSITVANY");
    t.ClearRecBuffer();
    t["TAN_ID"] = Id(77);
    for (const auto& [column, value] : c.before) t[column.c_str()] = value;
    t.Append();
    Model(1);
    std::string err;
    ASSERT_EQ(0, Write(false, &err, Id(1), c.vehicle)) << err;
    auto row = Certificate(Id(77));
    for (const Row& part : c.expected)
      for (const auto& [column, value] : part) EXPECT_EQ(value, row[column]) << column;
  }
}

// The kind selects three things: the validity group, the first registration flag and the
// replacement entry. From 15 June 2008, group 1 gives 20120615 and group 2 gives 20100615. Kinds 6
// to 9 also write one replacement row.
TEST_F(CertificateTest, KindTable) {
  struct Case {
    int kind;
    std::string validityYears;  // by the validity group
    std::string firstRegistration;
    std::string replacement;
  };
  const std::vector<Case> cases = {
      {1, "20120615", "0", ""},  {4, "20120615", "0", ""},  {5, "20100615", "0", ""},  {6, "20120615", "0", "1"},
      {7, "20100615", "0", "1"}, {8, "20120615", "0", "2"}, {9, "20100615", "0", "2"}, {10, "20120615", "1", ""},
      {11, "20100615", "1", ""}, {13, "20120615", "0", ""}, {14, "20120615", "1", ""}, {16, "20100615", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // Each replacement kind adds a row for the same certificate, so the table has to be empty for
    // the count of one to hold.
    RdmTable(map.dbNaplo, "POTLAS_TANUS").TruncateTable();
    Model(c.kind);
    std::string err;
    ASSERT_EQ(0, Write(false, &err)) << err;
    auto row = Certificate(Id(77));
    EXPECT_EQ(c.validityYears, row["TAN_ERVENYES"]);
    EXPECT_EQ(c.firstRegistration, row["TAN_ELSOFORG"]);
    RdmTable potlas(map.dbNaplo, "POTLAS_TANUS");
    potlas.Select("", 5);
    if (c.replacement.empty()) {
      EXPECT_EQ(0, potlas.Size());
    } else {
      ASSERT_EQ(1, potlas.Size());
      ASSERT_TRUE(potlas.Fetch());
      EXPECT_EQ(Id(std::stoi(c.replacement)), std::string(potlas["POT_ID"]));
      EXPECT_EQ(Id(77), std::string(potlas["TAN_ID"]));
    }
  }
}

// A field that is present in the model overwrites the column even when empty, and an absent one
// leaves it alone. That is why the plate is lost and the make survives.
TEST_F(CertificateTest, ColumnsFromTheModel) {
  Model(1);
  std::string err;
  ASSERT_EQ(0, Write(false, &err)) << err;
  auto row = Certificate(Id(77));
  EXPECT_EQ("", row["TAN_RENDSZAM"]);          // present and empty
  EXPECT_EQ("Régi", row["TAN_GYARTMANY"]);     // absent: kept
  // Here type and body are joined with a blank, unlike in the parties row: 26 letters, the blank
  // and three of "ABCDE" fill the limit of 30.
  EXPECT_EQ(std::string(26, 'T') + " ABC", row["TAN_TIPUSKIVITEL"]);
  EXPECT_EQ("20010301", row["TAN_FORGALOMBA"]);
  EXPECT_EQ(Id(2), row["MIN_ID"]);
  EXPECT_EQ(Id(5), row["V_ID"]);
  // The part up to the slash and the leading zeros are dropped, so "2008/000124" is stored as 124.
  EXPECT_EQ("124", row["TAN_SORSZAM"]);
  EXPECT_EQ(Id(4), row["PLASZ_ID"]);
  EXPECT_EQ("1", row["TAN_NYOMTATHATO"]);
  EXPECT_EQ("20080615", row["TAN_KIALLITAS"]);
  EXPECT_EQ(std::to_string(g_server), row["TAN_LETREHOZAS"]);
  std::string value;
  ASSERT_TRUE(map.GetData(map, "DATUM", &value));
  // The save also writes back to the model, in local time: 12:00 UTC is 14:00 in summer. The
  // computed validity is returned the same way.
  EXPECT_EQ("2008.06.15. 14:00:00", value);
  ASSERT_TRUE(map.GetData(map, "ERVENYESSEG_IDO", &value));
  EXPECT_EQ("2012.06.15.", value);
}

TEST_F(CertificateTest, ValidityGivenAndSerialForms) {
  struct Case {
    const char* name;
    std::string validity, serial;
    std::string expectedValidity, expectedSerial;
  };
  // The order matters, since both cases save to the same row. The empty validity has to come
  // first, while the column still reads "0", because the second case stores a date there.
  const std::vector<Case> cases = {
      {"given empty keeps the row", "", "123", "0", "123"},
      {"given", "2011.02.03.", "2008/000042", "20110203", "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model(1);
    map.CreateValue("ADATOK", "ERTEKEK", "ERVENYESSEG_IDO") = c.validity;
    map.CreateValue("ADATOK", "ERTEKEK", "SORSZAM") = c.serial;
    std::string err;
    ASSERT_EQ(0, Write(true, &err)) << err;
    auto row = Certificate(Id(77));
    EXPECT_EQ(c.expectedValidity, row["TAN_ERVENYES"]);
    EXPECT_EQ(c.expectedSerial, row["TAN_SORSZAM"]);
  }
}

// With an empty serial the next number is taken from the partner data: 8000123 in PAR_TANSZAM
// gives 124 on the certificate.
TEST_F(CertificateTest, EmptySerialTakesTheSitesNext) {
  Model(1);
  map.CreateValue("ADATOK", "ERTEKEK", "SORSZAM") = "";
  Change(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(102)}}, "PAR_TANSZAM", "8000123");
  std::string err;
  ASSERT_EQ(0, Write(false, &err)) << err;
  EXPECT_EQ("124", Certificate(Id(77))["TAN_SORSZAM"]);

  // The number itself stands in partner 102, yet the lookup also needs partner 101. Without that
  // row the save is refused and no serial is made up.
  Remove(map.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(101)}});
  // Rebuilds the model so that the second save starts again from an empty serial, whatever the
  // first one left there.
  Model(1);
  map.CreateValue("ADATOK", "ERTEKEK", "SORSZAM") = "";
  EXPECT_EQ(10002, Write(false, &err));
  EXPECT_EQ("A keresett tanúsítvány sorszám nem található! (TAN_ID=" + Id(77) + ")", err);
}

// The issue date and the validity both count from the local day. Taken from the UTC date, they
// would be 14 June and one day short.
TEST_F(CertificateTest, SavedAtHalfPastMidnightLocalTime) {
  g_server = Utc(2008, 6, 14, 22, 30);  // 00:30 in Budapest
  Model(1);
  std::string err;
  ASSERT_EQ(0, Write(false, &err)) << err;
  auto row = Certificate(Id(77));
  EXPECT_EQ("20080615", row["TAN_KIALLITAS"]);
  EXPECT_EQ("20120615", row["TAN_ERVENYES"]);
  std::string value;
  ASSERT_TRUE(map.GetData(map, "ERVENYESSEG_IDO", &value));
  EXPECT_EQ("2012.06.15.", value);
}

TEST_F(CertificateTest, Refusals) {
  std::string err;
  // Row 77 is in the table, so this refusal comes from the empty model, and its message
  // accordingly names no TAN_ID.
  map.Clear();
  EXPECT_EQ(10002, Write(false, &err));
  EXPECT_EQ("A tanúsítvány egyedi azonosítója nem található!", err);

  Model(1);
  // Called directly because Write() is fixed to certificate 77. An id without a row is refused,
  // not appended.
  EXPECT_EQ(10002, InTransaction([&] { return map.WriteCertificate(map, Id(78), Id(4), false, &err); }));
  EXPECT_EQ("A keresett tanúsítvány nem található! (TAN_ID=" + Id(78) + ")", err);

  Model(1);
  // The seeded rules cover fuel 1 alone, so no validity can be worked out for fuel 2, and the save
  // is refused instead of storing an empty date.
  map.CreateValue("ADATOK", "ERTEKEK", "HAJTOANYAG_ID") = Id(2);
  EXPECT_EQ(10002, Write(false, &err));
  EXPECT_EQ("Az igazolólap érvényessége nem meghatározható!", err);
}

TEST_F(CertificateTest, StopsAtTheFirstFailingGroup) {
  // Kind 4 with one measured cell in each of groups 1 and 2, so each group needs exactly one
  // result id.
  Model(4);
  for (int group : {1, 2}) {
    const std::string key = "1_" + std::to_string(group);
    gridtest::CellSpec cellDef{"C" + key, "3", {{"F" + key, Id(3)}}};
    gridtest::Member(map, key, Id(group), 5, "1", "1", {cellDef});
    map.CreateValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", cellDef.cell) = Id(group) + "_" + Id(5) + "_" + Id(3);
    gridtest::Column(map, Id(group), Id(3), "3", "Oszlop");
  }
  // Gives the subjective checks 9 to 31 entries in the model. The empty SZUBJEKTIV table below
  // then means that the save stopped before them, not that there was nothing to write.
  for (int check = 9; check <= 31; ++check) map.CreateValue("SZUBJEKTIV", "ERTEKEK", Id(check)) = "";
  // Leaves one id to draw: group 1 writes its row with it, and group 2 fails.
  SetCounter("10035", "999999999");
  std::string err;
  ASSERT_EQ(0, map.BeginTransaction("test"));
  // The code of the failed draw comes through unchanged from the group writer, so the caller sees
  // the real cause.
  EXPECT_EQ(QelTransBase::kCounterExhausted, map.WriteCertificate(map, Id(77), Id(4), false, &err));
  EXPECT_EQ(1, Count("MERESI_EREDMENY"));
  EXPECT_EQ(0, Count("SZUBJEKTIV"));
  EXPECT_EQ(0, map.EndTransaction(false));
  // The row of group 1 was visible inside the transaction and is gone after the rollback, so a
  // save that failed halfway leaves no measured values behind.
  EXPECT_EQ(0, Count("MERESI_EREDMENY"));
}

}  // namespace
