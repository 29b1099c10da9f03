// Setting and reading fields by name: the places a field lives in, type 8 values, trimming, the
// "-" rule, code fields, virtual fields, the hash-mark rule of each deliverable, and the empty
// entries that the look-ups leave behind.
#include <gtest/gtest.h>

#include <functional>

#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"
#include "Win/Clock.h"

using modeltest::Id;
using modeltest::ModelBuilder;

namespace {

class FieldsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ModelBuilder b(map);
    b.Kind(Id(1))
        .DataField("RENDSZAM")
        .DataField("MEGJEGYZES", 8)
        .DataField("ERTEKELES")
        .DataField("ERTEKELES_ID")
        .DataField("MUSZER_GYARISZAM")
        .DataField("HAJTOANYAG_ID")
        .Dictionary("ERTEKELES", "ERTEKELES_ID")
        .Code(Id(1), "Megfelelt")
        .Code(Id(2), "Nem felelt meg")
        .Subjective(Id(3), "SZUB_FEK")
        .Subjective(Id(4), "SZUB_NINCS_EREDMENY", 1, false)
        .Subjective(Id(6), "SZUB_TOBBSOR", 8)
        .MeasureType("1_1", 41, 1)
        .Cell("1_1", "C1", 3, 1, 1, "N_CO")
        .Cell("1_1", "C2", 4, 2, 1, "N_KETHELYEN")
        .Cell("1_1", "C3", 5, 3, 1, "N_SOKSOR", 8)
        .Cell("1_1", "C4", 6, 4, 1, "SZUB_CELLA")
        .Cell("1_1", "C5", 7, 5, 1, "N_TIPUS_NELKUL", -1)
        .MeasureType("2_1", 42, 1)
        .Cell("2_1", "C6", 4, 2, 2, "N_KETHELYEN")
        .Subjective(Id(5), "SZUB_CELLA");
    modeltest::AddSourceFields(b);
  }
  void TearDown() override { SetModelDeliverable(ModelDeliverable::Station); }

  std::string Read(const std::string& name) {
    std::string out = "sentinel";
    EXPECT_TRUE(map.GetValue(name, &out)) << name;
    return out;
  }

  QelMuszMap map;
  std::string err;
};

TEST_F(FieldsTest, StoresAndReadsEachPlaceInItsOwnForm) {
  struct Case {
    const char* name;
    const char* field;
    std::string value;
    std::string category, key, subkey;  // where the stored form lies
    std::string stored;
    std::string read;
  };
  const std::vector<Case> cases = {
      {"data field", "RENDSZAM", "ABC123", "ADATOK", "ERTEKEK", "RENDSZAM", "ABC123", "ABC123"},
      {"blanks around are trimmed on reading", "RENDSZAM", "  AB C  ", "ADATOK", "ERTEKEK", "RENDSZAM", "  AB C  ",
       "AB C"},
      {"blanks only read as empty", "RENDSZAM", "   ", "ADATOK", "ERTEKEK", "RENDSZAM", "   ", ""},
      {"a dash of a data field reads empty", "RENDSZAM", "-", "ADATOK", "ERTEKEK", "RENDSZAM", "-", ""},
      {"a dash of a cell field stays", "N_CO", "-", "1_1", "CELLAMEZOK_ADATAI", "N_CO", "-", "-"},
      {"a dash of a subjective result stays", "SZUB_FEK", "-", "SZUBJEKTIV", "ERTEKEK", Id(3), "-", "-"},
      {"subjective text keeps its line breaks", "SZUB_FEK", "a\r\nb", "SZUBJEKTIV", "ERTEKEK", Id(3), "a\r\nb",
       "a\r\nb"},
      {"type 8 lines, empty ones dropped", "MEGJEGYZES", "a\r\n\r\nb", "ADATOK", "ERTEKEK", "MEGJEGYZES",
       "a\xFF"
       "b\xFF",
       "a\r\nb\r\n"},
      {"type 8 one line", "MEGJEGYZES", "egy", "ADATOK", "ERTEKEK", "MEGJEGYZES", "egy\xFF", "egy\r\n"},
      {"type 8 lone CR and LF", "MEGJEGYZES", "a\rb\nc", "ADATOK", "ERTEKEK", "MEGJEGYZES",
       "a\xFF"
       "b\xFF"
       "c\xFF",
       "a\r\nb\r\nc\r\n"},
      {"type 8 empty stays empty", "MEGJEGYZES", "", "ADATOK", "ERTEKEK", "MEGJEGYZES", "", ""},
      {"type 8 cell field", "N_SOKSOR", "x\ny", "1_1", "CELLAMEZOK_ADATAI", "N_SOKSOR",
       "x\xFF"
       "y\xFF",
       "x\r\ny\r\n"},
      {"type 8 subjective field is stored unchanged", "SZUB_TOBBSOR", "p\r\nq", "SZUBJEKTIV", "ERTEKEK", Id(6),
       "p\r\nq", "p\r\nq\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string given = c.value;
    ASSERT_TRUE(map.SetValue(c.field, c.value, &err)) << err;
    EXPECT_EQ(given, c.value);
    const std::string* stored = map.FindValue(c.category, c.key, c.subkey);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(c.stored, *stored);
    EXPECT_EQ(c.read, Read(c.field));
  }
}

TEST_F(FieldsTest, Type8ValueStoredWithoutLineEndReadsWithOne) {
  map.CreateValue("ADATOK", "ERTEKEK", "MEGJEGYZES") = "  sor  ";
  EXPECT_EQ("sor  \r\n", Read("MEGJEGYZES"));
}

TEST_F(FieldsTest, SubjectiveFieldWithoutResultReadsEmptyAndLeavesTheEntry) {
  ASSERT_EQ(nullptr, map.FindValue("SZUBJEKTIV", "ERTEKEK", Id(4)));
  EXPECT_EQ("", Read("SZUB_NINCS_EREDMENY"));
  ASSERT_NE(nullptr, map.FindValue("SZUBJEKTIV", "ERTEKEK", Id(4)));
  ASSERT_TRUE(map.SetValue("SZUB_NINCS_EREDMENY", "Megfelelt", &err));
  EXPECT_EQ("Megfelelt", Read("SZUB_NINCS_EREDMENY"));
}

TEST_F(FieldsTest, FieldInTwoPlacesIsWrittenEverywhereSoTheValueSetIsTheValueRead) {
  ASSERT_TRUE(map.SetValue("N_KETHELYEN", "12.5", &err));
  EXPECT_EQ("12.5", *map.FindValue("1_1", "CELLAMEZOK_ADATAI", "N_KETHELYEN"));
  EXPECT_EQ("12.5", *map.FindValue("2_1", "CELLAMEZOK_ADATAI", "N_KETHELYEN"));
  EXPECT_EQ("12.5", Read("N_KETHELYEN"));

  ASSERT_TRUE(map.SetValue("SZUB_CELLA", "Megfelelt", &err));
  EXPECT_EQ("Megfelelt", *map.FindValue("SZUBJEKTIV", "ERTEKEK", Id(5)));
  EXPECT_EQ("Megfelelt", *map.FindValue("1_1", "CELLAMEZOK_ADATAI", "SZUB_CELLA"));
  EXPECT_EQ("Megfelelt", Read("SZUB_CELLA"));
}

TEST_F(FieldsTest, NameThatIsNoFieldFailsAndLeavesEmptyCellKeysInEveryMeasureTypeCategory) {
  map.CreateCategory("9_9");  // a measurement type without cells
  const std::string before = QelTanusBase::DumpMap(map);
  EXPECT_FALSE(map.SetValue("NINCS_ILYEN", "1", &err));
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", err);
  for (const char* category : {"1_1", "2_1", "9_9", "CSOPORT_OSZLOP_SORREND"}) {
    SCOPED_TRACE(category);
    EXPECT_NE(nullptr, map.FindKey(category, "CELLAMEZOK_ADATAI"));
  }
  EXPECT_EQ(nullptr, map.FindKey("ADATOK", "CELLAMEZOK_ADATAI"));
  EXPECT_NE(before, QelTanusBase::DumpMap(map));

  std::string out = "x";
  EXPECT_FALSE(map.GetValue("NINCS_ILYEN", &out));
  EXPECT_EQ("", out);
}

TEST_F(FieldsTest, FieldWithoutTypeCanNeitherBeSetNorRead) {
  EXPECT_FALSE(map.SetValue("N_TIPUS_NELKUL", "1", &err));
  EXPECT_EQ("Nem létező adattípus!", err);
  std::string out = "x";
  EXPECT_FALSE(map.GetValue("N_TIPUS_NELKUL", &out));
  EXPECT_EQ("", out);
}

TEST_F(FieldsTest, CodeFieldSetsItsTextField) {
  struct Case {
    const char* name;
    std::string code;
    bool ok;
    std::string text, stored, error;
  };
  const std::vector<Case> cases = {
      {"known code", Id(2), true, "Nem felelt meg", Id(2), ""},
      {"empty code empties the text", "", true, "", "", ""},
      {"unknown code", Id(9), false, "", "", "Nem létező szótárazonosító"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.CreateValue("ADATOK", "ERTEKEK", "ERTEKELES") = "régi";
    map.CreateValue("ADATOK", "ERTEKEK", "ERTEKELES_ID") = "";
    err.clear();
    EXPECT_EQ(c.ok, map.SetValue("ERTEKELES_ID", c.code, &err));
    EXPECT_EQ(c.error, err);
    EXPECT_EQ(c.ok ? c.text : "régi", *map.FindValue("ADATOK", "ERTEKEK", "ERTEKELES"));
    EXPECT_EQ(c.stored, *map.FindValue("ADATOK", "ERTEKEK", "ERTEKELES_ID"));
  }
  // Setting the text field directly leaves the code alone.
  map.CreateValue("ADATOK", "ERTEKEK", "ERTEKELES_ID") = Id(1);
  ASSERT_TRUE(map.SetValue("ERTEKELES", "kézi", &err));
  EXPECT_EQ(Id(1), *map.FindValue("ADATOK", "ERTEKEK", "ERTEKELES_ID"));
}

TEST_F(FieldsTest, HashMarksOfTheDataSourceFieldsFollowTheDeliverable) {
  struct Case {
    ModelDeliverable deliverable;
    const char* field;
    const char* value;
    const char* mark;
  };
  const std::vector<Case> cases = {
      {ModelDeliverable::Station, "ADATBAZIS", "AUTODATAC", "0"},
      {ModelDeliverable::Station, "ADATBAZIS", "___EGYEBP", "0"},
      {ModelDeliverable::Station, "ADATBAZIS", "autodatac", "1"},
      {ModelDeliverable::Station, "ADATBAZIS", "", "1"},
      {ModelDeliverable::Station, "VERZIOSZAM", "", "1"},
      {ModelDeliverable::Station, "VERZIOSZAM", "3.1", "0"},
      {ModelDeliverable::Station, "GK_AZONOSITO_SZAM", "", "1"},
      {ModelDeliverable::Station, "GK_AZONOSITO_SZAM", "123", "0"},
      {ModelDeliverable::XmlLibrary, "ADATBAZIS", "SAJAT", "1"},
      {ModelDeliverable::XmlLibrary, "VERZIOSZAM", "", "1"},
      {ModelDeliverable::XmlLibrary, "GK_AZONOSITO_SZAM", "7", "0"},
      {ModelDeliverable::InstrumentLibrary, "ADATBAZIS", "SAJAT", "0"},
      {ModelDeliverable::InstrumentLibrary, "VERZIOSZAM", "", "0"},
      {ModelDeliverable::InstrumentLibrary, "GK_AZONOSITO_SZAM", "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value + " in deliverable " + std::to_string(int(c.deliverable)));
    SetModelDeliverable(c.deliverable);
    map.CreateValue("ELLENORIZENDO", "HASHMARK", c.field) = "x";
    ASSERT_TRUE(map.SetValue(c.field, c.value, &err));
    EXPECT_EQ(c.mark, *map.FindValue("ELLENORIZENDO", "HASHMARK", c.field));
    EXPECT_EQ(c.value, *map.FindValue("ADATOK", "ERTEKEK", c.field));
  }
}

TEST_F(FieldsTest, HashMarkAndTypeOfAnUndefinedFieldCreateNothing) {
  EXPECT_FALSE(map.SetHashMark("NINCS", true));
  EXPECT_EQ(nullptr, map.FindValue("ELLENORIZENDO", "HASHMARK", "NINCS"));
  int type = 5;
  EXPECT_FALSE(map.GetFieldType("NINCS", &type));
  EXPECT_EQ(-1, type);
  EXPECT_EQ(nullptr, map.FindValue("ELLENORIZENDO", "MEZOTIPUSOK", "NINCS"));
  EXPECT_TRUE(map.SetHashMark("RENDSZAM", true));
  EXPECT_TRUE(map.IsHashMarked("RENDSZAM"));
}

TEST_F(FieldsTest, FieldTypeIsTheLeadingNumberOfItsText) {
  const std::vector<std::pair<std::string, int>> cases = {{"8", 8}, {"08", 8},  {"12abc", 12}, {"abc", 0},
                                                          {"", 0},  {"-1", -1}, {"+3", 3}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("'" + text + "'");
    map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "RENDSZAM") = text;
    int type = 99;
    EXPECT_TRUE(map.GetFieldType("RENDSZAM", &type));
    EXPECT_EQ(expected, type);
  }
}

TEST_F(FieldsTest, LambdaModeOnAKindWithoutTheFieldChangesVisibilityAndFails) {
  ModelBuilder(map).MeasureType("1_2", 71, 2).MeasureType("2_2", 47, 2).Cell("2_2", "L1", 3, 1, 1, "N_LAMBDA");
  map.CreateValue("2_2", "CELLAMEZOK_ADATAI", "N_LAMBDA") = "0.98";
  EXPECT_FALSE(map.SetValue("LAMBDA_SZONDA_MERESI_MOD_ID", Id(3), &err));
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", err);
  EXPECT_EQ("1", *map.FindValue("1_2", "LATHATO", "ERTEK"));
  EXPECT_EQ("0", *map.FindValue("2_2", "LATHATO", "ERTEK"));
  EXPECT_EQ("", *map.FindValue("2_2", "CELLAMEZOK_ADATAI", "N_LAMBDA"));

  ModelBuilder(map).DataField("LAMBDA_SZONDA_MERESI_MOD_ID");
  EXPECT_TRUE(map.SetValue("LAMBDA_SZONDA_MERESI_MOD_ID", Id(1), &err));
  EXPECT_EQ("1", *map.FindValue("2_2", "LATHATO", "ERTEK"));
  EXPECT_EQ("0", *map.FindValue("1_2", "LATHATO", "ERTEK"));
  EXPECT_EQ(Id(1), Read("LAMBDA_SZONDA_MERESI_MOD_ID"));
}

TEST_F(FieldsTest, FuelSetsTheMeasuredValueColumns) {
  ASSERT_TRUE(map.SetValue("HAJTOANYAG_ID", Id(4), &err));
  EXPECT_EQ("0", *map.FindValue("1_1", "CELLA_OSZLOP_LATHATO", "C1"));
  EXPECT_EQ("1", *map.FindValue("1_1", "CELLA_OSZLOP_LATHATO", "C2"));
  EXPECT_EQ(Id(4), Read("HAJTOANYAG_ID"));
}

// 2026-03-10 12:00 local time.
int64_t Noon() { return 1773140400; }

TEST_F(FieldsTest, UnknownInstrumentSerialIsRefusedAndThePreviousSerialKept) {
  win::SetSystemClock(Noon);
  map.CreateValue("ADATOK", "ERTEKEK", "MUSZER_GYARISZAM") = "ELOZO";
  EXPECT_FALSE(map.SetValue("MUSZER_GYARISZAM", "ISMERETLEN", &err));
  EXPECT_EQ("A műszer nem található (ismeretlen gyáriszám)!", err);
  EXPECT_EQ("ELOZO", Read("MUSZER_GYARISZAM"));
  std::string text;
  EXPECT_TRUE(map.IsInstrumentUnregistered(&text));
  EXPECT_EQ(err, text);
  EXPECT_TRUE(map.instrumentFailed);

  // An accepted serial clears the state (no copied field exists here, so copy the first field).
  map.instruments["M1"] = {
      {"MUS_AKTIV", "1"}, {"MUS_HITELERV", "2027.01.01."}, {"MUS_KALIB_VEG", "2027.01.01."}, {"MUS_ALK", "11111111"}};
  ModelBuilder b(map);
  for (const char* f :
       {"MUSZER_GYARTO_VERZIO", "MUSZER_GYARTO", "MUSZER_VERZIO", "MUSZER_CRC", "MUSZER_ALKALMAS",
        "MUSZER_JOVAHAGYASI_SZAM", "MUSZER_KFF_ENGEDELYSZAM", "MUSZER_HITELESITES_ERVENYES", "MUSZER_HITELESITES_NEV",
        "MUSZER_HITELESITES_CIM", "MUSZER_HITELESITES_VEGEZTE", "MUSZER_PONTOSSAG_NEV", "MUSZER_PONTOSSAG_CIM",
        "MUSZER_PONTOSSAG_VEGEZTE", "MUSZER_PONTOSSAG_ERVENYES"})
    b.DataField(f);
  EXPECT_TRUE(map.SetValue("MUSZER_GYARISZAM", "M1", &err)) << err;
  EXPECT_FALSE(map.IsInstrumentUnregistered(&text));
  EXPECT_EQ("", text);
  EXPECT_EQ("M1", Read("MUSZER_GYARISZAM"));
  win::SetSystemClock(nullptr);
}

// While the checks keep what a field read found, every way a field's value can change is seen by
// the next read: each case reads the field, changes the map, and reads it again, and the second
// read must give what a map without kept reads gives.
TEST_F(FieldsTest, AKeptReadSeesEveryLaterChange) {
  // A second field of the same subjective check shares its value.
  map.CreateValue("SZUBJEKTIV", "MEZONEVEK", "SZUB_FEK_MASOLAT") = Id(3);
  map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "SZUB_FEK_MASOLAT") = "1";
  struct Case {
    const char* name;
    const char* field;
    std::function<void(QelMuszMap&)> change;
  };
  const Case cases[] = {
      {"the field set", "N_CO", [](QelMuszMap& m) { m.SetValue("N_CO", "12,5", nullptr); }},
      {"a dictionary text set through its item id", "ERTEKELES",
       [](QelMuszMap& m) { m.SetValue("ERTEKELES_ID", Id(2), nullptr); }},
      {"another field of the same subjective check set", "SZUB_FEK_MASOLAT",
       [](QelMuszMap& m) { m.SetValue("SZUB_FEK", "Jó", nullptr); }},
      {"a field held by two types set", "N_KETHELYEN", [](QelMuszMap& m) { m.SetValue("N_KETHELYEN", "3", nullptr); }},
      {"the grid cell typed", "N_CO", [](QelMuszMap& m) { m.SetData(Id(1), 1, 1, "7,5"); }},
      {"a special field set", "HAJTOANYAG_ID", [](QelMuszMap& m) { m.SetValue("HAJTOANYAG_ID", Id(4), nullptr); }},
      {"the map written directly", "RENDSZAM",
       [](QelMuszMap& m) { m.CreateValue("ADATOK", "ERTEKEK", "RENDSZAM") = "ABC-123"; }},
      {"a type written directly", "N_CO",
       [](QelMuszMap& m) { m.CreateValue("2_1", "CELLAMEZOK_ADATAI", "N_CO") = "99"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap plain;
    plain = map;
    c.change(plain);
    std::string expected;
    const bool expectedFound = plain.GetValue(c.field, &expected);

    QelMuszMap kept;
    kept = map;
    QelMuszMap::FieldReadScope reads(kept);
    std::string before;
    kept.GetValue(c.field, &before);
    c.change(kept);
    std::string after;
    EXPECT_EQ(expectedFound, kept.GetValue(c.field, &after));
    EXPECT_EQ(expected, after);
    EXPECT_NE(before, after) << "the case changes nothing";
  }
}

}  // namespace
