// The pre-save validation: checked plain and cell fields, the exempt fields, the per-type table
// with its checks in identifier order, hidden types, the B1 limit pairs after the mode checks, and
// the limit-interval check in front of it all.
#include <gtest/gtest.h>

#include "LimitModel.h"

using namespace limittest;
using evaltest::SetData;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace missing_data_test {

// Writes the value as a plain data field, then gives the field a type code and the flag "1" that
// makes it checked. SetData on its own leaves a field unchecked.
void Checked(QelMuszMap& m, const std::string& field, const std::string& value, int type = 1) {
  SetData(m, {{field, value}});
  m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field) = std::to_string(type);
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = "1";
}

// A kind with the limit type 7 of field stem X, the model most cases start from.
void KindWithLimits(QelMuszMap& m, const std::string& kind = Id(1)) {
  // The type starts shown with its limit fields empty, so this bare model already fails with
  // "Hiányzó Mérés 7 adat!". A case about something else has to fill one of those fields first.
  ModelBuilder(m).Kind(kind);
  LimitType(m, "1_1", 7, "X");
}

struct Case {
  const char* name = "";
  std::string kind = Id(1);
  Values plain{};  // checked plain fields
  Values data{};   // unchecked data fields
  Values cells{};  // values of type 7's cells
  bool typeHidden = false;
  bool ok = true;
  // Empty for a passing case, because this check clears the caller's text on success, unlike the
  // interval check, which leaves it alone.
  std::string text{};
};

TEST(CheckMissingData, CheckedFieldsTypesAndPairs) {
  const Values b1Pairs = {{"F_GYORSITASOK_SZAMA_MIN", "3"},
                          {"F_N_MAX_MERESI_IDO_MIN", "2"},
                          {"F_FORDULATONTARTAS", "1"},
                          {"F_MERESI_MODUSZ", "A"},
                          {"F_SZONDA_MERET", "1"}};
  // Takes one field out of the complete B1 set and appends replacements, so each case differs from
  // the passing one by a single pair.
  auto without = [&b1Pairs](const char* field, Values more) {
    Values all;
    for (const auto& p : b1Pairs)
      if (p.first != field) all.push_back(p);
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // One filled limit field is enough to complete type 7 and let the check go on to the B1 rules.
  const Values filled = {{"F_X_MIN", "1"}};
  // What counts as empty depends on the place. A dash is empty in a plain field but fills a type's
  // limit field; a comma fills a plain field but is empty in a B1 pair. The cases also fix the
  // order: plain fields, types, mode checks, pairs. The mode check rejects a probe size of "," yet
  // passes over two empty sizes, which the pair check then reports.
  const std::vector<Case> cases = {
      {.name = "a plain field of spaces",
       .plain = {{"P_A", "   "}},
       .cells = filled,
       .ok = false,
       .text = "Hiányzó P_A adat!"},
      {.name = "a plain field of a dash",
       .plain = {{"P_A", "-"}},
       .cells = filled,
       .ok = false,
       .text = "Hiányzó P_A adat!"},
      {.name = "a plain field of a comma passes", .plain = {{"P_A", ","}}, .cells = filled},
      {.name = "an exempt field may stay empty",
       .plain = {{"N_ALAPJARATI_CO", ""}, {"G_ALAPJARATI_CH", ""}},
       .cells = filled},
      {.name = "of two empty fields the first name is reported",
       .plain = {{"P_B", ""}, {"P_A", ""}},
       .ok = false,
       .text = "Hiányzó P_A adat!"},
      {.name = "an empty plain field comes before an incomplete type",
       .plain = {{"P_Z", ""}},
       .ok = false,
       .text = "Hiányzó P_Z adat!"},
      {.name = "a visible type with all limit fields empty", .ok = false, .text = "Hiányzó Mérés 7 adat!"},
      {.name = "a visible type with one field filled", .cells = {{"GY_X_MAX", "-"}}},
      {.name = "a hidden type with all fields empty", .typeHidden = true},
      {.name = "a value of code 4 does not complete the type",
       .cells = {{"N_X", "5"}},
       .ok = false,
       .text = "Hiányzó Mérés 7 adat!"},
      {.name = "B1 with every pair", .kind = Id(5), .data = b1Pairs, .cells = filled},
      {.name = "B1: the factory limit alone fills a pair",
       .kind = Id(5),
       .data = without("F_FORDULATONTARTAS", {{"GY_FORDULATONTARTAS", "1"}}),
       .cells = filled},
      {.name = "B1: a comma counts as empty in the pairs",
       .kind = Id(5),
       .data = without("F_GYORSITASOK_SZAMA_MIN", {{"GY_GYORSITASOK_SZAMA_MIN", ","}}),
       .cells = filled,
       .ok = false,
       .text = "Hiányzó 'Kond. gyorsítások száma (db)' határérték adat!"},
      {.name = "B1: the mode check comes before the pairs",
       .kind = Id(5),
       .data = without("F_SZONDA_MERET", {{"GY_SZONDA_MERET", ","}}),
       .cells = filled,
       .ok = false,
       .text = "A szonda méret csak 1 vagy 2 értékű lehet!\r\n"},
      {.name = "B1: both probe sizes empty",
       .kind = Id(5),
       .data = without("F_SZONDA_MERET", {}),
       .cells = filled,
       .ok = false,
       .text = "Hiányzó 'Szonda méret' határérték adat!"},
      {.name = "another kind never looks at the pairs", .kind = Id(6), .cells = filled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    KindWithLimits(m, c.kind);
    if (c.typeHidden) m.CreateValue("1_1", "LATHATO", "ERTEK") = "0";
    Cells(m, "1_1", c.cells);
    for (const auto& [field, value] : c.plain) Checked(m, field, value);
    SetData(m, c.data);
    std::string text = "elozo";
    EXPECT_EQ(c.ok, m.CheckMissingData(text));
    EXPECT_EQ(c.text, text);
  }
}

TEST(CheckMissingData, NoCheckedEntriesPassWithAnEmptyText) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  std::string text = "elozo";
  EXPECT_TRUE(m.CheckMissingData(text));
  EXPECT_EQ("", text);
  // Even on a map with nothing to check, the list of checked fields is created by being read.
  EXPECT_TRUE(gridtest::HasKey(m, "ELLENORIZENDO", "MEZONEVEK"));
}

TEST(CheckMissingData, CellFieldsWithoutATypeOrWithoutAnOwner) {
  struct CellCase {
    const char* name;
    void (*change)(QelMuszMap&);
    bool ok;
    std::string text;
  };
  const std::vector<CellCase> cases = {
      {"a checked cell field without a type code keeps its closing parenthesis",
       [](QelMuszMap& m) { m.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK").erase("GY_X_MIN"); }, false,
       "A GY_X_MIN nevü virtuális mező nem található!)"},
      {"a cell field no type lists is never reported",
       [](QelMuszMap& m) {
         // Completes type 7, so that ARVA is the one field left that could fail.
         Cells(m, "1_1", {{"F_X_MIN", "1"}});
         m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "ARVA") = "";
         Checked(m, "ARVA", "", 0);
         // Checked also stored ARVA as plain data. Without this erase it would be an empty plain
         // field and would be reported as such.
         m.CreateKey("ADATOK", "ERTEKEK").erase("ARVA");
       },
       true, ""},
      {"a checked cell field of code 5 is ignored",
       [](QelMuszMap& m) {
         // All four limit fields of the type are empty, which normally fails; code 5 takes them
         // out of the check.
         for (const char* f : {"F_X_MIN", "GY_X_MIN", "F_X_MAX", "GY_X_MAX"})
           m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = "5";
       },
       true, ""},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    KindWithLimits(m);
    c.change(m);
    std::string text;
    EXPECT_EQ(c.ok, m.CheckMissingData(text));
    EXPECT_EQ(c.text, text);
  }
}

TEST(CheckMissingData, TypeChecksRunInIdentifierOrder) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  // Type 2 sorts first by key, type 1 first by identifier.
  LimitType(m, "0_1", 2, "ALAPELOGYUJTAS", 1);
  LimitType(m, "5_1", 1, "MOTORHOMERSEKLET", 2);
  // One limit field filled in each type keeps the missing-data text away and lets the type's own
  // check speak.
  Cells(m, "0_1", {{"GY_ALAPELOGYUJTAS_MIN", "1"}});
  Cells(m, "5_1", {{"GY_MOTORHOMERSEKLET_MIN", "1"}});
  // 40 is below the minimum of 50. Type 2 is wrong as well, but type 1 is checked first and its
  // fault ends the run.
  SetData(m, {{"GY_MOTORHOMERSEKLET", "40"}});
  std::string text;
  EXPECT_FALSE(m.CheckMissingData(text));
  EXPECT_EQ("A motorhőmérséklet minimum 50°C kell legyen!\r\n", text);

  // With type 1 in order, type 2 has its turn. Its two faults come in one text, so a type's own
  // messages are collected although the run stops at the first faulty type.
  m.CreateValue("ADATOK", "ERTEKEK", "GY_MOTORHOMERSEKLET") = "60";
  EXPECT_FALSE(m.CheckMissingData(text));
  EXPECT_EQ("Az alapelőgyújtás helye nem található!\r\nAz alapelőgyújtás mérési módja nem található!\r\n", text);
}

TEST(Validate, StopsAtAnIntervalFault) {
  QelMuszMap m;
  KindWithLimits(m);
  // A second fault waiting behind the interval one, to show which check runs first.
  Checked(m, "P_A", "");
  // Turns the cell into an interval with GY_X_MIN as its maximum, so F_X_MIN 5 against 3 is a
  // wrong pair.
  m.CreateValue("1_1", "CELLAK", "cminX") = Id(3);
  m.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "GY_X_MIN") = Id(2);
  Cells(m, "1_1", {{"F_X_MIN", "5"}, {"GY_X_MIN", "3"}});
  std::string text;
  EXPECT_FALSE(m.Validate(text));
  EXPECT_EQ("Hibás intervallum megadás a (Mérés 7) adatsorban!", text);
  // 5 against 6 is in order, so validation goes on to the missing data and finds P_A.
  Cells(m, "1_1", {{"GY_X_MIN", "6"}});
  EXPECT_FALSE(m.Validate(text));
  EXPECT_EQ("Hiányzó P_A adat!", text);
  m.CreateValue("ADATOK", "ERTEKEK", "P_A") = "x";
  EXPECT_TRUE(m.Validate(text));
  EXPECT_EQ("", text);
}

}  // namespace
