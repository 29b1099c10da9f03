// The evaluation's look-ups and result cells on the fixture kind loaded from a fresh station file:
// types, groups, checked fields, a result cell written through its dictionary companion, and the
// subjective measurement id drawn from the station's counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "KindStation.h"

namespace {

using kindtest::Id;
using kindtest::KindTest;

TEST_F(KindTest, TheLoadedKindsTypesGroupsAndCheckedFields) {
  Load(Id(1), 0);
  std::string text;
  EXPECT_TRUE(map.GetMeasureTypeCaption(Id(1), text));
  EXPECT_EQ("CO alapjáraton", text);
  EXPECT_TRUE(map.GetFieldMeasureType("N_HC_GY", text));
  EXPECT_EQ(Id(2), text);
  EXPECT_FALSE(map.GetFieldMeasureType("X_MAS", text));
  EXPECT_TRUE(map.GetMeasureTypeGroup(Id(3), text));
  EXPECT_EQ(Id(3), text);
  EXPECT_FALSE(map.GetMeasureTypeGroup(Id(4), text));

  std::vector<std::string> names;
  EXPECT_TRUE(map.GetCheckedFieldNames(names));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* field : {"N_CO", "N_CO_GY", "RENDSZAM", "SZ_FEK", "G_FUST"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), field)) << field;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Val("ELLENORIZENDO", "MEZONEVEK", name) == "1", map.IsCheckedField(name));
  }
}

TEST_F(KindTest, AResultCellWritesItsCompanionAndTheDictionaryText) {
  Load(Id(1), 0);
  // The fixture puts the dictionary cell at position 2, where the group shows no column; the
  // measured-value column is moved there so the cell is on the grid.
  map.CreateValue("CSOPORT_OSZLOP_SORREND", Id(1), Id(2)) = "2";
  std::vector<std::string> fields;
  ASSERT_TRUE(map.FindCell(Id(1), Id(1), Id(2), fields));
  ASSERT_NE(fields.end(), std::find(fields.begin(), fields.end(), "N_CO_ERT"));
  for (const std::string& field : fields) map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field) = "3";
  map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "N_CO_ERT") = "6";
  EXPECT_TRUE(map.SetCellEid(Id(1), Id(1), Id(2), Id(3)));
  std::string value;
  EXPECT_TRUE(map.GetValue("N_CO_EID", &value));
  EXPECT_EQ(Id(3), value);
  EXPECT_TRUE(map.GetValue("N_CO_ERT", &value));
  EXPECT_EQ("Nem felelt meg", value);
}

TEST_F(KindTest, TheSubjectiveMeasurementIdComesFromTheCounterOrTheField) {
  Load(Id(1), 0);
  long id = 0;
  std::string err;
  EXPECT_FALSE(map.GetSubjMeresId(&id, &err));
  EXPECT_EQ("A tanúsítvány nem tartalmaz szubjektív mérésazonosítót.", err);
  modeltest::ModelBuilder(map).DataField("BELSO_MERESAZON_SZUBJ", 1, "0");
  err.clear();
  long first = 0, second = 0;
  ASSERT_TRUE(map.GetSubjMeresId(&first, &err)) << err;
  ASSERT_TRUE(map.GetSubjMeresId(&second, &err)) << err;
  EXPECT_GT(first, 0);
  EXPECT_EQ(first + 1, second);
  EXPECT_TRUE(map.SetValue("BELSO_MERESAZON_SZUBJ", "77", &err));
  EXPECT_TRUE(map.GetSubjMeresId(&id, &err));
  EXPECT_EQ(77, id);
  std::string value;
  EXPECT_TRUE(map.GetValue("BELSO_MERESAZON_SZUBJ", &value));
  EXPECT_EQ("", value);
}

}  // namespace
