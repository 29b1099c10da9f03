// The first-registration certificate's print data gathered from maps built in memory: the plain
// values, the captioned values with marks and tab stops, and print table "2".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintFixture.h"
#include "RdmEForgPreview.h"

namespace eforg_gather_test {

using printtest::Table;
using printtest::TableRow;

class EForgGather : public ::testing::Test {
protected:
  void SetUp() override { printtest::FirstRegistrationFixture(map, "S1"); }
  QelMuszMap map;
};

TEST_F(EForgGather, PlainValuesAsTheMapHoldsThemCaptionedValuesWithMarks) {
  map.SetHashMark("RENDSZAM", true);
  const EForgMainDataType d = RdmEForgPreview::Gather(map);
  EXPECT_EQ("Műszeres tanúsítvány", d.Title);
  EXPECT_EQ("Fejér", d.County);
  EXPECT_EQ("Székesfehérvári Kirendeltség", d.Inspectorate);
  EXPECT_EQ("KF-0042", d.StationNumber);
  EXPECT_EQ("Sólyom", d.Make);
  EXPECT_EQ("S1", d.Model);
  EXPECT_EQ("U-001", d.IssuerId);
  EXPECT_EQ(CaptionValue("Rendszám", "ABC-123 #"), d.PlateNo);
  EXPECT_EQ(CaptionValue("Kelt:", "2026.12.19."), d.IssueDate);
  EXPECT_EQ("Zöld", d.PlaqueColour.second);
  // Fields the map does not know: empty values, whatever marks they would carry.
  map.CreateValue("ELLENORIZENDO", "HASHMARK", "MOTORSZAM") = "1";
  EXPECT_EQ("", RdmEForgPreview::Gather(map).EngineNo.second);
  EXPECT_EQ("", RdmEForgPreview::Gather(map).ChassisNo.second);
}

TEST_F(EForgGather, MultiLineValuesHaveTheirTabsExpandedToStopsOfEight) {
  printtest::ModelBuilder(map).DataField("ALVAZSZAM", 8,
                                         "ab\tc\xFF\tx\xFF"
                                         "abcdefgh\ty\xFF");
  EXPECT_EQ("ab      c\r\n        x\r\nabcdefgh        y\r\n", RdmEForgPreview::Gather(map).ChassisNo.second);
}

TEST_F(EForgGather, PrintTableTwoGivesTheRowsInOrderWithTheirMarks) {
  EXPECT_TRUE(RdmEForgPreview::Gather(map).TechRows.empty());
  TableRow(map, "2", "CO", 1, 1, 4);
  TableRow(map, "2", "HC", 2, 1, 4);
  Table(map, "2", {{"N_CO2", "1,3"}});
  map.SetHashMark("N_HC", true);
  const EForgMainDataType d = RdmEForgPreview::Gather(map);
  ASSERT_EQ(3u, d.TechRows.size());
  EXPECT_EQ("nCO", d.TechRows[0].Value);
  EXPECT_EQ("nHC #", d.TechRows[1].Value);
  // A row whose cell has no value prints an empty value.
  EXPECT_EQ("", d.TechRows[2].Value);
  EXPECT_FALSE(d.TechRows[0].Name.empty());
}

TEST_F(EForgGather, ExecuteHandsTheRunnerTheGatheredCertificateOnce) {
  std::vector<EForgMainDataType> shown;
  RdmEForgPreview preview([&shown](const EForgMainDataType& d) { shown.push_back(d); });
  preview.Execute(map);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Sólyom", shown[0].Make);
}

}  // namespace eforg_gather_test
