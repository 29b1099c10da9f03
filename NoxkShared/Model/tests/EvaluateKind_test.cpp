// The save-time checks on the fixture kind loaded from a fresh station file, in both deliverable
// variants: the first missing checked field, the refusal without instrument measurement, and the
// judged CO type against its factory minimum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvalModel.h"
#include "KindStation.h"

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace evaluate_kind_test {

using kindtest::Id;
using kindtest::KindTest;

TEST_F(KindTest, TheLoadedKindIsCheckedAndEvaluatedInBothVariants) {
  for (const ModelDeliverable d : {ModelDeliverable::Station, ModelDeliverable::XmlLibrary}) {
    SCOPED_TRACE(d == ModelDeliverable::Station ? "station" : "xml");
    evaltest::Deliverable variant(d);
    map.Clear();
    Load(Id(1), 0);
    std::string text = "elozo";
    EXPECT_FALSE(map.CheckMissingData(text));
    EXPECT_EQ("Hiányzó N_CO_EID adat!", text);
    text.clear();
    EXPECT_FALSE(map.Evaluate(text));
    EXPECT_EQ("Nem történt műszeres mérés. A műszeres tanúsítvány nem menthető.", text);
  }
}

TEST_F(KindTest, TheKindsOwnConfigurationDecidesTheFuelCheckAndTheVerdict) {
  Load(Id(1), 0);
  modeltest::ModelBuilder(map).DataField("BELSO_MERESAZON", 1, "11").DataField("HAJTOANYAG_ID", 1, Id(1));
  // Group 1 shows no normal measured-value column: the instrument's normal values do not fit.
  std::string text;
  EXPECT_FALSE(map.Evaluate(text));
  EXPECT_EQ(
      "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!\r\n"
      "A mérés a hajtóanyag szerint nem vár normál mért értékeket.",
      text);

  // With the column at the measured-value cells and the fixture's CO type mended (its measured
  // value in a value cell as a normal value, its checked factory minimum beside it), the type is
  // judged against that minimum.
  map.CreateValue("CSOPORT_OSZLOP_SORREND", Id(1), Id(3)) = "3";
  map.CreateValue("2_1", "CELLAK", Id(12)) = Id(7);
  map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "N_CO") = "4";
  map.CreateValue("ELLENORIZENDO", "MEZONEVEK", "N_CO_GY") = "1";
  map.CreateValue("2_1", "CELLAMEZOK_ADATAI", "N_CO_GY") = "1,0";
  // The group's ignition type needs instrument data of its own: it stands in as a type that is
  // not judged, so the verdict is the CO type's alone.
  map.CreateValue("10_1", "MTIP_ID", "ERTEK") = Id(4);
  map.CreateValue("10_1", "ELLENORZES", "ERTEK") = "0";
  struct Case {
    const char* value;
    bool passes;
    std::string text;
  };
  for (const Case& c :
       std::vector<Case>{{"2,5", true, ""},
                         {"1,0", true, ""},
                         {"0,5", false,
                          "A tanúsítvány a következő értékek miatt nem kaphat megfelelő minősítést:\r\n\r\n"
                          "A normál mért érték kisebb a minimum határértéknél (CO alapjáraton)\r\n"}}) {
    SCOPED_TRACE(c.value);
    map.CreateValue("2_1", "CELLAMEZOK_ADATAI", "N_CO") = c.value;
    text.clear();
    EXPECT_EQ(c.passes, map.Evaluate(text));
    EXPECT_EQ(c.text, text);
  }
}

}  // namespace
