// The lambda check's print data gathered from a map built in memory: the fields with their marks
// and tabs, the measured-data and constants tables by the page's group code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintFixture.h"
#include "RdmLambdaPreview.h"

namespace lambda_gather_test {

using printtest::Id;
using printtest::Table;

// Gathers lambda page data from an in-memory map and compares it with literal values. SetUp
// refills a fresh map before each test, so a test may alter tables or marks without affecting
// another. Page collects anew on each call, so changes to the map must come before it. The last
// test goes through Execute instead and catches the data in the runner callback.
class LambdaGather : public ::testing::Test {
protected:
  void SetUp() override {
    printtest::Fixture(map, Id(12));
    printtest::ModelBuilder(map)
        .DataField("MUSZER_HITELESITES_NEV", 8, "Hitelesítő\tKft.\xFF")
        .DataField("MUSZER_CRC", 1, "CRC1")
        .DataField("FELULVIZSG_VEGE", 1, "2026.12.18")
        .DataField("L_EMPTY", 1, "");
    map.SetHashMark("MUSZER_CRC", true);
    // Positions read "column,row". N_CO and G_CO share "1,1" because a page takes just one of
    // them, by its kind. L_EMPTY has no grid cell, so its row falls back to the field name as
    // caption.
    Table(map, "15", {{"N_CO", "1,1"}, {"G_CO", "1,1"}, {"N_HC", "1,2"}, {"G_HC", "1,2"}, {"L_EMPTY", "1,3"}});
  }
  LambdaMainDataType Page(int kind) { return RdmLambdaPreview::Gather(&map, kind); }
  QelMuszMap map;
};

TEST_F(LambdaGather, FieldsWithMarksAndTabs) {
  const LambdaMainDataType d = Page(3);
  // Tab stops count characters, not UTF-8 bytes: the first word has 10, so six spaces reach column
  // 16. The \xFF becomes the line break.
  EXPECT_EQ("Hitelesítő      Kft.\r\n", d.HitelesitesCompany.Nev.second);
  EXPECT_EQ("CRC1 #", d.MuszerCrc.second);
  EXPECT_EQ("2026.12.18", d.FelulvizsgVege.second);
  EXPECT_EQ(CaptionValue("Rendszám", "ABC-123"), d.Rendszam);
  EXPECT_EQ("", d.PontossagCompany.Nev.second);
  EXPECT_EQ(CaptionValue(), d.ObdRendszer) << "never filled";
  EXPECT_EQ("", d.TanTipusCaption);
}

TEST_F(LambdaGather, TheMeasuredTableByThePagesGroupCode) {
  // The mark shows up for kind 4 alone, since kinds 3 and 0 read N_CO.
  map.SetHashMark("G_CO", true);
  struct Case {
    int kind;
    std::vector<std::string> values;
    std::string head;
  };
  const std::vector<Case> cases = {
      {3, {"nCO", "nHC", ""}, "Oszlop 3"}, {0, {"nCO", "nHC", ""}, "Oszlop 3"}, {4, {"gCO #", "gHC", ""}, "Oszlop 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const LambdaMainDataType d = Page(c.kind);
    ASSERT_EQ(3u, d.MeasureDatas.size()) << "a row without value is kept";
    std::vector<std::string> values;
    for (const LambdaMeasureType& r : d.MeasureDatas) values.push_back(r.Ertek);
    EXPECT_EQ(c.values, values);
    EXPECT_EQ("Mérés 1", d.MeasureDatas[0].Nev);
    EXPECT_EQ("L_EMPTY", d.MeasureDatas[2].Nev);
    EXPECT_EQ("Csoport 1", d.MeasureHead.Nev);
    EXPECT_EQ(c.head, d.MeasureHead.Ertek);
    EXPECT_TRUE(d.ConstDatas.empty()) << "table 16 missing";
    EXPECT_EQ(CaptionValue(), d.ConstHead);
  }
}

TEST_F(LambdaGather, TheConstantsTableAndAMissingMeasuredTable) {
  // Empties the table SetUp filled, leaving the measured rows and heading at their defaults.
  map.CreateKey("NYOMTATASI_TABLAZAT", "15").clear();
  Table(map, "16", {{"N_HC", "1,1"}, {"G_HC", "1,1"}});
  std::vector<LambdaMainDataType> seen;
  RdmLambdaPreview preview([&](const LambdaMainDataType& d) { seen.push_back(d); });
  preview.Execute(&map, 4);
  ASSERT_EQ(1u, seen.size());
  EXPECT_TRUE(seen[0].MeasureDatas.empty());
  EXPECT_EQ(LambdaMeasureType().Nev, seen[0].MeasureHead.Nev);
  ASSERT_EQ(1u, seen[0].ConstDatas.size());
  // Kind 4 picks G_HC over N_HC, and HC is measurement type 2, hence this caption.
  EXPECT_EQ(CaptionValue("Mérés 2", "gHC"), seen[0].ConstDatas[0]);
  EXPECT_EQ(CaptionValue("Csoport 1", "Oszlop 4"), seen[0].ConstHead);
}

}  // namespace lambda_gather_test
