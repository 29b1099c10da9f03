// The evaluation's look-ups: captions and types of cell fields, groups of measurement types, EID
// companions, the result cells they carry, the checked fields and the subjective measurement id;
// what the creating reads leave behind is asserted.
#include <gtest/gtest.h>

#include "EvalModel.h"

using namespace evaltest;

namespace {

class TypeLookups : public ::testing::Test {
protected:
  void SetUp() override {
    m.CreateValue("A_1", "MTIP_ID", "ERTEK") = Id(2);
    m.CreateValue("A_1", "CAPTION", "ERTEK") = "Első";
    m.CreateValue("A_1", "CELLAMEZOK", "N_CO") = "c1";
    m.CreateValue("B_1", "MTIP_ID", "ERTEK") = Id(2);
    m.CreateValue("B_1", "CAPTION", "ERTEK") = "Második";
    m.CreateValue("C_1", "MTIP_ID", "ERTEK") = Id(3);
    m.CreateValue("D_1", "MTIP_ID", "ERTEK") = Id(4);
    m.CreateValue("D_1", "CAPTION", "ERTEK") = "Adatos";
    m.CreateValue("D_1", "CELLAMEZOK_ADATAI", "N_ONLY") = "5";
    m.CreateValue("E_1", "MTIP_ID", "ERTEK") = Id(6);
    m.CreateValue("E_1", "CELLAMEZOK", "N_HC") = "c2";
    m.CreateValue("F_1", "MTIP_ID", "ERTEK") = Id(8);
    m.CreateValue("F_1", "CELLAMEZOK", "N_HC") = "c3";
    m.CreateValue("ADATOK", "MTIP_ID", "ERTEK") = Id(9);
    m.CreateValue("ADATOK", "CAPTION", "ERTEK") = "Fenntartott";
    m.CreateValue("ADATOK", "CELLAMEZOK", "N_RES") = "c4";
    m.CreateValue("CELLAK", "MTIP_ID", "ERTEK") = Id(10);
  }
  struct Case {
    const char* name;
    std::string key;
    bool found;
    std::string out;
  };
  // Each case looks its key up into an out text that holds "elozo", which a miss leaves alone; no
  // look-up changes the model.
  template <class Lookup>
  void ExpectLookups(const std::vector<Case>& cases, Lookup lookup) {
    const ModelMap before = m;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::string out = "elozo";
      EXPECT_EQ(c.found, lookup(c.key, out));
      EXPECT_EQ(c.out, out);
    }
    EXPECT_TRUE(before == m);
  }
  QelMuszMap m;
};

TEST_F(TypeLookups, CaptionsComeFromTheFirstTypeInNameOrder) {
  // The key is the type's id, the out text its caption.
  const std::vector<Case> cases = {
      {"two types with one id: the first by name", Id(2), true, "Első"},
      {"a type without a caption", Id(3), true, ""},
      {"a reserved category holding MTIP_ID", Id(9), false, "elozo"},
      {"another reserved category", Id(10), false, "elozo"},
      {"an id with a trailing blank", Id(2) + " ", false, "elozo"},
      {"an unknown id keeps the out text", Id(7), false, "elozo"},
  };
  ExpectLookups(cases,
                [this](const std::string& id, std::string& caption) { return m.GetMeasureTypeCaption(id, caption); });
}

TEST_F(TypeLookups, ACellFieldBelongsToTheFirstTypeListingIt) {
  // The key is the cell field, the out text its type's id.
  const std::vector<Case> cases = {
      {"a field of one type", "N_CO", true, Id(2)},
      {"a field of two types: the first by name", "N_HC", true, Id(6)},
      {"a field only under CELLAMEZOK_ADATAI", "N_ONLY", false, "elozo"},
      {"a field of a reserved category", "N_RES", false, "elozo"},
      {"another letter case", "n_co", false, "elozo"},
  };
  ExpectLookups(cases, [this](const std::string& field, std::string& id) { return m.GetFieldMeasureType(field, id); });
}

TEST(TypeLookupsEmpty, AnEmptyModelFindsNothing) {
  QelMuszMap m;
  std::string out = "elozo";
  EXPECT_FALSE(m.GetMeasureTypeCaption(Id(1), out));
  EXPECT_FALSE(m.GetFieldMeasureType("N_CO", out));
  EXPECT_EQ("elozo", out);
  EXPECT_TRUE(m.IsEmpty());
}

TEST(GetMeasureTypeGroup, TheFirstTypeInNameOrderGivesTheGroupAndTheWalkLeavesItsEntries) {
  QelMuszMap m;
  m.CreateValue("A_1", "MTIP_ID", "ERTEK") = Id(2);
  m.CreateValue("A_1", "MERES_TIPUS_CSOPORT", "AZONOSITO") = Id(1);
  m.CreateValue("B_3", "MTIP_ID", "ERTEK") = Id(2);
  m.CreateValue("B_3", "MERES_TIPUS_CSOPORT", "AZONOSITO") = Id(3);
  m.CreateValue("C_1", "MTIP_ID", "ERTEK") = Id(4);
  m.CreateValue("D_1", "CAPTION", "ERTEK") = "Azonosító nélkül";
  m.CreateValue("ADATOK", "MTIP_ID", "ERTEK") = Id(9);
  m.CreateValue("ADATOK", "MERES_TIPUS_CSOPORT", "AZONOSITO") = Id(9);
  std::string group = "elozo";
  EXPECT_TRUE(m.GetMeasureTypeGroup(Id(2), group));
  EXPECT_EQ(Id(1), group);
  // A type without a group entry answers an empty group and gains the entry.
  EXPECT_TRUE(m.GetMeasureTypeGroup(Id(4), group));
  EXPECT_EQ("", group);
  EXPECT_NE(nullptr, m.FindValue("C_1", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
  group = "elozo";
  EXPECT_FALSE(m.GetMeasureTypeGroup(Id(9), group));
  EXPECT_EQ("elozo", group);
  // The missed walk read every type's id, creating the one that was missing.
  EXPECT_NE(nullptr, m.FindValue("D_1", "MTIP_ID", "ERTEK"));
  EXPECT_EQ(nullptr, m.FindValue("D_1", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
}

TEST(EidCompanion, FoundOnlyUnderSzotarakEidk) {
  QelMuszMap m;
  std::string companion = "elozo";
  EXPECT_FALSE(m.HasEidCompanion("N_CO_ERT"));
  EXPECT_FALSE(m.GetEidCompanion("N_CO_ERT", companion));
  EXPECT_EQ("", companion);
  m.CreateKey("SZOTARAK", "ERTEKEK");
  EXPECT_FALSE(m.HasEidCompanion("N_CO_ERT"));
  ModelBuilder(m).Dictionary("N_CO_ERT", "N_CO_EID");
  EXPECT_TRUE(m.HasEidCompanion("N_CO_ERT"));
  EXPECT_TRUE(m.GetEidCompanion("N_CO_ERT", companion));
  EXPECT_EQ("N_CO_EID", companion);
  companion = "elozo";
  EXPECT_TRUE(m.GetDictionaryEid("N_CO_ERT", companion));
  EXPECT_EQ("N_CO_EID", companion);
  EXPECT_FALSE(m.GetDictionaryEid("n_co_ert", companion));
  EXPECT_EQ("", companion);
  EXPECT_FALSE(m.HasEidCompanion("N_CO_EID"));
}

// Row type 10 of group 1 with cell "c5" in column 5 holding the given fields (name, type, companion).
struct CellField {
  std::string name;
  int type;
  bool companion;
};

void ResultCell(QelMuszMap& m, const std::vector<CellField>& fields) {
  ModelBuilder b(m);
  b.MeasureType("1_1", 10, 1).Code(Id(1), "Megfelelt").Code(Id(3), "Nem felelt meg");
  b.Cell("1_1", "c4", 4, 4, 1, "N_ERTEK", 1);
  for (const CellField& f : fields) {
    b.Cell("1_1", "c5", 5, 5, 1, f.name, f.type);
    if (!f.companion) continue;
    b.DataField(f.name + "_EID", 1, "elozo");
    b.Dictionary(f.name, f.name + "_EID");
  }
}

TEST(SetCellEid, EveryTypedDictionaryFieldBehindTheCellTakesTheResult) {
  struct Case {
    const char* name;
    std::vector<CellField> fields;
    std::string mtip, column, item;
    bool ok;
    std::vector<std::pair<std::string, std::string>> companions;  // companion -> value afterwards
  };
  const std::vector<Case> cases = {
      {"types 6 and 18 set, type 1 left",
       {{"A_F", 6, true}, {"B_F", 18, true}, {"C_F", 1, true}},
       Id(10),
       Id(5),
       Id(3),
       true,
       {{"A_F_EID", Id(3)}, {"B_F_EID", Id(3)}, {"C_F_EID", "elozo"}}},
      {"an untyped field does not stop the others",
       {{"A_F", 6, true}, {"B_F", -1, true}, {"C_F", 18, true}},
       Id(10),
       Id(5),
       Id(1),
       false,
       {{"A_F_EID", Id(1)}, {"B_F_EID", "elozo"}, {"C_F_EID", Id(1)}}},
      {"a type-18 field without a companion", {{"A_F", 18, false}}, Id(10), Id(5), Id(1), false, {}},
      {"no field of type 6 or 18", {{"A_F", 3, true}}, Id(10), Id(5), Id(1), false, {{"A_F_EID", "elozo"}}},
      {"a companion refusing the item id", {{"A_F", 6, true}}, Id(10), Id(5), Id(7), false, {{"A_F_EID", "elozo"}}},
      {"a type that is no row of the group", {{"A_F", 6, true}}, Id(11), Id(5), Id(1), false, {{"A_F_EID", "elozo"}}},
      {"a column the group lacks", {{"A_F", 6, true}}, Id(10), Id(8), Id(1), false, {{"A_F_EID", "elozo"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    ResultCell(m, c.fields);
    EXPECT_EQ(c.ok, m.SetCellEid(Id(1), c.mtip, c.column, c.item));
    for (const auto& [companion, value] : c.companions) {
      SCOPED_TRACE(companion);
      EXPECT_EQ(value, Value(m, companion));
    }
  }
}

TEST(GetSubjMeresId, TheModelsResultsAndTextsPassThrough) {
  QelMuszMap m;
  long id = 5;
  std::string err;
  EXPECT_FALSE(m.GetSubjMeresId(&id, &err));
  EXPECT_EQ("A tanúsítvány nem tartalmaz szubjektív mérésazonosítót.", err);
  SetData(m, {{"BELSO_MERESAZON_SZUBJ", "412"}});
  err = "elozo";
  EXPECT_TRUE(m.GetSubjMeresId(&id, &err));
  EXPECT_EQ(412, id);
  EXPECT_EQ("elozo", err);
  EXPECT_EQ("", Value(m, "BELSO_MERESAZON_SZUBJ"));
}

TEST(CheckedFields, OnlyTheFlagOneIsChecked) {
  QelMuszMap m;
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "A") = "1";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "B") = "0";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "C") = "1 ";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "D") = "01";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "E") = "";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "\xC1") = "1";
  struct Case {
    const char* name;
    std::string field;
    bool checked;
  };
  const std::vector<Case> cases = {
      {"flag 1", "A", true},
      {"flag 0", "B", false},
      {"a blank after the digit", "C", false},
      {"a leading zero", "D", false},
      {"an empty flag", "E", false},
      {"another letter case", "a", false},
      {"an unknown field", "X", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.checked, m.IsCheckedField(c.field));
  }
  EXPECT_EQ(nullptr, m.FindValue("ELLENORIZENDO", "MEZONEVEK", "X"));
  std::vector<std::string> names = {"maradek"};
  EXPECT_TRUE(m.GetCheckedFieldNames(names));
  // Byte order: the accented capital (0xC1 in the system code page) sorts after every ASCII name.
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E", "\xC1"}), names);
}

TEST(CheckedFields, AnEmptyModelGainsTheEmptyEntries) {
  QelMuszMap listed;
  std::vector<std::string> names = {"maradek"};
  EXPECT_TRUE(listed.GetCheckedFieldNames(names));
  EXPECT_TRUE(names.empty());
  ASSERT_NE(nullptr, listed.FindKey("ELLENORIZENDO", "MEZONEVEK"));
  EXPECT_TRUE(listed.FindKey("ELLENORIZENDO", "MEZONEVEK")->empty());

  QelMuszMap asked;
  EXPECT_FALSE(asked.IsCheckedField("A"));
  ASSERT_NE(nullptr, asked.FindKey("ELLENORIZENDO", "MEZONEVEK"));
  EXPECT_TRUE(asked.FindKey("ELLENORIZENDO", "MEZONEVEK")->empty());
  EXPECT_EQ(1u, asked.Categories().size());
}

}  // namespace
