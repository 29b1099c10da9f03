// The certificate page's print data gathered from maps built in memory: the kind index, the
// plain fields with their marks and tabs, the remark, and the print tables of both page kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintFixture.h"
#include "RdmTanPreview.h"

namespace tan_gather_test {

using printtest::Fixture;
using printtest::Id;
using printtest::Table;
using printtest::TableRow;

// Checks how RdmTanPreview turns a map of named values into the data of a certificate page. Each
// test starts from a map filled by Fixture for certificate type 1, adds fields, table positions,
// marks or hidden types, and then has Page gather the result. Gathering reads the map as it stands
// at that moment, so changes must come before the call, and one test can gather several times from
// a changing map. Two different kinds are in play: the argument of Page chooses the page, where 3
// reads the N_ fields and 4 mostly the G_ fields, while the certificate type stored in the map
// decides which tables are read. The last test goes through Execute and a bound runner instead.
class TanGather : public ::testing::Test {
protected:
  void SetUp() override { Fixture(map, Id(1)); }
  // Returns a fresh result on every call, so a page gathered earlier does not follow later changes
  // of the map. The argument is the page kind, not the certificate type.
  TanMainDataType Page(int kind) { return RdmTanPreview::Gather(&map, kind); }
  QelMuszMap map;
};

TEST_F(TanGather, TheKindIndexOfEveryCertificateType) {
  // Types 2 to 9 give their number less one, and 14 to 16 their number less five, so 7 gives 6 and
  // 14 gives 9. Type 13 shares 0 with type 1. Types 10 to 12, an empty code and a bare "1" that is
  // not in the form Id makes all give -1.
  const std::vector<std::pair<std::string, int>> cases = {
      {Id(1), 0},   {Id(13), 0},  {Id(2), 1},   {Id(3), 2},   {Id(4), 3},  {Id(5), 4},
      {Id(6), 5},   {Id(7), 6},   {Id(8), 7},   {Id(9), 8},   {Id(14), 9}, {Id(15), 10},
      {Id(16), 11}, {Id(10), -1}, {Id(11), -1}, {Id(12), -1}, {"", -1},    {"1", -1}};
  for (const auto& [code, tan] : cases) {
    SCOPED_TRACE(code);
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = code;
    EXPECT_EQ(tan, Page(3).TanSysData.Tan);
  }
  // The map now holds the last, unknown code, yet the caption is still there: it does not depend
  // on the index being found.
  EXPECT_EQ("Műszeres tanúsítvány", Page(3).TanTipusCaption);
}

TEST_F(TanGather, FieldsWithTheirCaptionsMarksAndTabs) {
  // In the stored value the byte FF ends a line. The literal is split after it because a hex
  // escape takes in every hex digit that follows, so "ab" and "c" written directly behind would
  // become part of the number.
  printtest::ModelBuilder(map)
      .DataField("TARN_CIM", 8,
                 "Fő\tút 1\xFF"
                 "ab\tc\xFF")
      .DataField("KM_ALLAS", 1, "12000");
  map.SetHashMark("TARN_CIM", true);
  // Sets a mark on a field that has no value, unlike the address above, so the test sees both
  // outcomes: the mark after the text, and nothing at all.
  map.CreateValue("ELLENORIZENDO", "HASHMARK", "SORSZAM") = "1";
  // "Fő" and "ab" both fill two columns, so each tab becomes six spaces up to the stop at 8. The
  // second line counts from its own start, not from the start of the value.
  const TanMainDataType d = Page(3);
  EXPECT_EQ(CaptionValue("Rendszám", "ABC-123"), d.Rendszam);
  // A stored multi-line value reads back with every line ended; the mark follows the text.
  EXPECT_EQ("Fő      út 1\r\nab      c\r\n #", d.TarnCim.second) << "stops of 8, the mark at the end";
  EXPECT_EQ("12000", d.KmAllas.second);
  EXPECT_EQ("", d.Sorszam.second) << "a marked field the map lacks has no mark";
  EXPECT_EQ("", d.Alvazszam.second);
}

TEST_F(TanGather, TheRemarkTakesTheInstrumentRemarkOfThePage) {
  struct Case {
    int kind;
    std::string remark;
  };
  // Kinds 3 and 0 give the same remark, while kind 4 adds its own "B". The first part already ends
  // its line, so the addition starts on a new one.
  for (const Case& c : std::vector<Case>{{3, "Első\r\n"}, {0, "Első\r\n"}, {4, "Első\r\nB"}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.remark, Page(c.kind).Megjegyzes.second);
  }
}

TEST_F(TanGather, TechnologyTableOfBothPagesWithMarks) {
  // The value stands in column 1 and the status in column 4. On the page the status goes to Col7
  // whatever the table's width, and the cells between that the table does not fill, such as Col4,
  // stay empty.
  TableRow(map, "2", "CO", 1, 1, 4);
  TableRow(map, "2", "HC", 2, 1, 4);
  // One mark is set on an N_ field and one on a G_ field, so each must show on its own page and be
  // absent from the other: "nCO #" on page 3, but plain "gCO" on page 4.
  map.SetHashMark("N_CO", true);
  map.SetHashMark("G_HC_OK", true);
  const TanMainDataType normal = Page(3);
  ASSERT_EQ(2u, normal.TechDatas.size());
  EXPECT_EQ("Mérés 1", normal.TechDatas[0].Col0);
  EXPECT_EQ("nCO #", normal.TechDatas[0].Col1);
  EXPECT_EQ("nokCO", normal.TechDatas[0].Col7);
  EXPECT_EQ("nokHC", normal.TechDatas[1].Col7);
  EXPECT_EQ("Oszlop 3", normal.TechData.Col1);
  EXPECT_EQ("Oszlop 5", normal.TechData.Col7);
  EXPECT_EQ("Csoport 1", normal.TechData.Col0);
  const TanMainDataType gas = Page(4);
  ASSERT_EQ(2u, gas.TechDatas.size());
  EXPECT_EQ("gCO", gas.TechDatas[0].Col1);
  EXPECT_EQ("gokHC #", gas.TechDatas[1].Col7);
  // The heads follow the page as well: the same Col7 takes "Oszlop 5" on page 3 and "Oszlop 8"
  // here.
  EXPECT_EQ("Oszlop 8", gas.TechData.Col7);
  EXPECT_EQ("", gas.TechDatas[0].Col4);
}

TEST_F(TanGather, WideTablesOfKindFiveAndSixteen) {
  // Tables 20 and 2 hold different measurements, so the cell text tells which one was read: CO for
  // types 5 and 16, HC for type 1.
  TableRow(map, "20", "CO", 1, 6, 7);
  TableRow(map, "2", "HC", 1, 1, 4);
  TableRow(map, "5", "CO", 1, 1, 7);
  // A position is the column, a comma and the row, so "5,2" is column 5 of row 2. This row puts
  // its status in column 5, where the five-column reading looks for it; the CO row above has its
  // status in column 7, where the seven-column reading looks.
  Table(map, "5", {{"N_HC", "1,2"}, {"N_HC_OK", "5,2"}});
  for (const std::string& kind : {Id(5), Id(16), Id(1)}) {
    SCOPED_TRACE(kind);
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = kind;
    const TanMainDataType d = Page(3);
    ASSERT_EQ(1u, d.TechDatas.size());
    EXPECT_EQ(kind == Id(1) ? "" : "nCO", d.TechDatas[0].Col6);
    EXPECT_EQ(kind == Id(1) ? "nokHC" : "nokCO", d.TechDatas[0].Col7);
    const TanOBDDataType& obd = d.TanOBDData;
    ASSERT_EQ(2u, obd.TechDatas.size());
    if (kind == Id(5)) {
      EXPECT_EQ("nCO", obd.TechDatas[0].Col1) << "seven columns";
      EXPECT_EQ("nokCO", obd.TechDatas[0].Col7);
      EXPECT_EQ("", obd.TechData.Col0) << "no head read";
    } else {
      // The same stored column 1 lands in Col1 for type 5 but in Col6 here, so the type decides
      // how table 5 is spread over the cells.
      EXPECT_EQ("nCO", obd.TechDatas[0].Col6) << "five columns: column 1 is the place";
      EXPECT_EQ("", obd.TechDatas[0].Col4);
      EXPECT_EQ("", obd.TechDatas[0].Col5);
      EXPECT_EQ("nokHC", obd.TechDatas[1].Col7);
      EXPECT_EQ("Csoport 1", obd.TechData.Col0);
    }
  }
}

TEST_F(TanGather, TheObdBlockOnlyWithRowsInTableFive) {
  // All the OBD fields have values from the start, so their absence from the first page can come
  // only from the missing rows in table 5.
  printtest::ModelBuilder(map)
      .DataField("N_OBD_VIZSGALT", 1, "igen")
      .DataField("G_OBD_VIZSGALT", 1, "nem")
      .DataField("LAMBDA_SZONDA_MERESI_MOD", 1, "1")
      .DataField("N_HIBATAROLO_HIBAK_EREDMENY_ERT", 1, "M")
      .DataField("ERR_VALUE", 1, "P0100")
      .DataField("ERR_LIST", 1, "P0101\tx\r\nP0102\r\nP0103");
  map.SetHashMark("N_HIBATAROLO_HIBAK_EREDMENY_ERT", true);
  Table(map, "6", {{"ERR_VALUE", "1,1"}, {"ERR_LIST", "1,2"}});
  map.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", Id(3)) = "OBD mérés";
  const TanMainDataType none = Page(3);
  EXPECT_EQ("", none.TanOBDData.ObdVizsgalt.second);
  EXPECT_EQ("", none.TanOBDData.LambdaSzondaMeresiMod.second);
  EXPECT_EQ("", none.TanOBDData.TechCaption);
  EXPECT_TRUE(none.TanOBDData.TechDatas.empty());
  EXPECT_EQ("ERR_VALUE", none.TanOBDData.ErrCaption);
  EXPECT_EQ("P0100", none.TanOBDData.ErrValue);
  // The error list belongs to table 6 and is filled even while the rest of the block is empty. It
  // is split at CR LF, and a tab runs to the next stop of 8: after the five characters of "P0101"
  // that makes three spaces.
  EXPECT_EQ((std::vector<std::string>{"P0101   x", "P0102", "P0103"}), none.TanOBDData.ErrDatas);

  TableRow(map, "5", "CO", 1, 2, 5);
  TableRow(map, "5", "HC", 2, 2, 5);
  // Hides the second measurement type, the one of the HC row. Table 5 drops such a row altogether,
  // whereas the tables in the tests below keep it with empty cells.
  map.CreateValue("2_1", "LATHATO", "ERTEK") = "0";
  const TanMainDataType normal = Page(3);
  EXPECT_EQ("igen", normal.TanOBDData.ObdVizsgalt.second);
  EXPECT_EQ("1", normal.TanOBDData.LambdaSzondaMeresiMod.second);
  EXPECT_EQ("M", normal.TanOBDData.HibataroloEredmeny) << "read as it is, never marked";
  EXPECT_EQ("OBD mérés", normal.TanOBDData.TechCaption);
  ASSERT_EQ(1u, normal.TanOBDData.TechDatas.size()) << "the hidden type's row left out";
  EXPECT_EQ("nCO", normal.TanOBDData.TechDatas[0].Col1);
  EXPECT_EQ("nem", Page(4).TanOBDData.ObdVizsgalt.second);
  EXPECT_EQ("OBD mérés", Page(4).TanOBDData.TechCaption) << "group 3's caption on both pages";

  // A line break at the end opens one more, empty entry, so one code with CR LF gives two. An
  // empty value gives no entries at all, not a single empty one.
  map.CreateValue("ADATOK", "ERTEKEK", "ERR_LIST") = "P0101\r\n";
  EXPECT_EQ((std::vector<std::string>{"P0101", ""}), Page(3).TanOBDData.ErrDatas);
  map.CreateValue("ADATOK", "ERTEKEK", "ERR_LIST") = "";
  EXPECT_TRUE(Page(3).TanOBDData.ErrDatas.empty());
}

TEST_F(TanGather, EvaluationListsKeepEveryRowWithoutMarks) {
  TableRow(map, "7", "CO", 1, 1, 2);
  TableRow(map, "7", "HC", 2, 1, 2);
  // Table 8 gets status positions and no value position, so its SuvErtek stays empty while the
  // status is read.
  Table(map, "8", {{"N_CO_OK", "1,1"}, {"G_CO_OK", "1,1"}});
  map.SetHashMark("N_CO", true);
  map.CreateValue("2_1", "LATHATO", "ERTEK") = "0";
  const TanMainDataType d = Page(3);
  ASSERT_EQ(2u, d.MerDatasErtek.size());
  EXPECT_EQ("Mérés 1", d.MerDatasErtek[0].SvtNev);
  EXPECT_EQ("nCO", d.MerDatasErtek[0].SuvErtek) << "no mark in table 7";
  EXPECT_EQ("nokCO", d.MerDatasErtek[0].SubStatusz);
  EXPECT_EQ("", d.MerDatasErtek[1].SuvErtek) << "a hidden type's row kept, its cells empty";
  ASSERT_EQ(1u, d.MerDatasStatusz.size());
  EXPECT_EQ("", d.MerDatasStatusz[0].SuvErtek);
  EXPECT_EQ("nokCO", d.MerDatasStatusz[0].SubStatusz);
  // The field behind the status depends on page and type together: page 4 reads the N_ status for
  // type 1 and the G_ status for type 5, while page 3 stays with N_ for both.
  EXPECT_EQ("nokCO", Page(4).MerDatasErtek[0].SubStatusz) << "kind 1: the status in the page's own group";
  map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = Id(5);
  EXPECT_EQ("gokCO", Page(4).MerDatasErtek[0].SubStatusz) << "kind 5: the status in the second group";
  EXPECT_EQ("nokCO", Page(3).MerDatasErtek[0].SubStatusz);
}

// A row whose measurement type is hidden prints with neither caption nor values, in every
// table that keeps such rows.
TEST_F(TanGather, AHiddenTypesRowPrintsNoCaption) {
  TableRow(map, "2", "CO", 1, 1, 4);
  TableRow(map, "2", "HC", 2, 1, 4);
  TableRow(map, "20", "CO", 1, 6, 7);
  TableRow(map, "20", "HC", 2, 6, 7);
  TableRow(map, "7", "CO", 1, 1, 2);
  TableRow(map, "7", "HC", 2, 1, 2);
  Table(map, "8", {{"N_CO_OK", "1,1"}, {"G_CO_OK", "1,1"}, {"N_HC_OK", "1,2"}, {"G_HC_OK", "1,2"}});
  map.CreateValue("2_1", "LATHATO", "ERTEK") = "0";
  struct Case {
    std::string kind;
    const char* table;
  };
  // The type decides which technology table is read, 2 or 20, so each case names the one it
  // reaches. Tables 7 and 8 are read in both, and their hidden rows are checked every time.
  for (const Case& c : std::vector<Case>{{Id(1), "2"}, {Id(5), "20"}}) {
    SCOPED_TRACE(c.table);
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = c.kind;
    for (int kind : {3, 4}) {
      SCOPED_TRACE(kind);
      const TanMainDataType d = Page(kind);
      ASSERT_EQ(2u, d.TechDatas.size());
      EXPECT_EQ("Mérés 1", d.TechDatas[0].Col0);
      EXPECT_EQ("", d.TechDatas[1].Col0);
      EXPECT_EQ("", d.TechDatas[1].Col7);
      ASSERT_EQ(2u, d.MerDatasErtek.size());
      EXPECT_EQ("Mérés 1", d.MerDatasErtek[0].SvtNev);
      EXPECT_EQ("", d.MerDatasErtek[1].SvtNev) << "table 7";
      ASSERT_EQ(2u, d.MerDatasStatusz.size());
      EXPECT_EQ("Mérés 1", d.MerDatasStatusz[0].SvtNev);
      EXPECT_EQ("", d.MerDatasStatusz[1].SvtNev) << "table 8";
      EXPECT_EQ("", d.MerDatasStatusz[1].SubStatusz);
    }
  }
}

TEST_F(TanGather, APositionWithoutACommaCutsTheTable) {
  TableRow(map, "2", "CO", 1, 1, 4);
  TableRow(map, "2", "HC", 2, 1, 4);
  // "3" has no comma to part column from row. This single position takes the captions from the
  // whole table, including the two well-formed rows, though the row count stays 2.
  Table(map, "2", {{"M_BARE", "3"}});
  printtest::ModelBuilder(map).DataField("M_BARE", 1, "x");
  const TanMainDataType d = Page(3);
  ASSERT_EQ(2u, d.TechDatas.size());
  EXPECT_EQ("", d.TechDatas[0].Col0) << "captions of a cut table are empty";
}

TEST_F(TanGather, ExecuteHandsTheGatheredPageToTheRunner) {
  std::vector<std::string> seen;
  // The runner captures seen by reference, so seen is declared first and outlives the preview.
  RdmTanPreview preview([&](const TanMainDataType& d) { seen.push_back(d.Megjegyzes.second); });
  preview.SetLogLevel(3);
  preview.Execute(&map, 3);
  preview.Execute(&map, 4);
  EXPECT_EQ((std::vector<std::string>{"Első\r\n", "Első\r\nB"}), seen);
  // The last page kind handed to Execute was 4, so an unchanged 3 shows that the log level is kept
  // apart from the page kind.
  EXPECT_EQ(3, preview.GetLogLevel());
  // Built without a runner. Execute must then return quietly, as there is nothing to hand the page
  // to.
  RdmTanPreview unbound;
  EXPECT_NO_THROW(unbound.Execute(&map, 3));
}

}  // namespace tan_gather_test
