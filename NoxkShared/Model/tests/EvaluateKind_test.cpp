// The save-time checks on the fixture kind loaded from a fresh station file, in both deliverable
// variants: the first missing checked field, the refusal without instrument measurement, and a
// judged type whose result cell is written through its dictionary companion.
#include <gtest/gtest.h>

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

TEST_F(KindTest, TheKindsOwnConfigurationDecidesTheFuelCheckAndTheDefinitionCheck) {
  Load(Id(1), 0);
  modeltest::ModelBuilder(map).DataField("BELSO_MERESAZON", 1, "11").DataField("HAJTOANYAG_ID", 1, Id(1));
  // Group 1 shows no normal measured-value column: the instrument's normal values do not fit.
  std::string text;
  EXPECT_FALSE(map.Evaluate(text));
  EXPECT_EQ(
      "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!\r\n"
      "A mérés a hajtóanyag szerint nem vár normál mért értékeket.",
      text);

  // With the column at the measured-value cells, the judged CO type meets the kind's measured
  // value field in a maximum cell: a wrong definition, which replaces the reasons gathered.
  map.CreateValue("CSOPORT_OSZLOP_SORREND", Id(1), Id(3)) = "3";
  text.clear();
  EXPECT_FALSE(map.Evaluate(text));
  EXPECT_EQ(
      "A tanúsítvány a következő értékek miatt nem kaphat megfelelő minősítést:\r\n\r\n"
      "Hibás mezőtípus (00000000000000000000004) definició a (00000000000000000000002) cellatípushoz!",
      text);
}

}  // namespace
