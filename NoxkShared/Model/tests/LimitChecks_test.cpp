// The evaluation's limit checks: governed speeds with their result fields, idle and raised-idle
// CO against the minimum in force, and the field-type definition check's slots and messages;
// numbers are read under a Hungarian numeric locale.
#include <gtest/gtest.h>

#include <map>

#include "EvalModel.h"

using namespace evaltest;
using modeltest::HungarianNumeric;

namespace {

// Builds the message expected for one failing speed. The comparison is exact, so the accents, the
// spaces and the closing line break all count; several failures are expected as several such lines
// joined.
std::string Speed(const char* at, const char* mode) {
  return std::string("A Leszabályozás (min-1) ") + at + " mért " + mode + " értéke nem felel meg a határértéknek.\r\n";
}

class GovernedSpeed : public ::testing::Test {
protected:
  void Build(QelMuszMap& m, const Values& values) {
    // A failure left by an earlier run, to show what a run writes and what it leaves.
    SetData(m, {{"N_LESZABALYOZAS_EID", Id(3)}, {"G_LESZABALYOZAS_EID", Id(3)}});
    // Written after the two old results, so a case could override them through its own values.
    SetData(m, values);
  }
  // Built anew for each test and set back to the "C" locale when the fixture goes, so the decimal
  // comma does not leak into other tests.
  HungarianNumeric hungarian;
};

TEST_F(GovernedSpeed, SpeedsOutOfTheirBoundsFailTheirModeAndPassingModesAreSetPassed) {
  // The locale helper gives up silently when the locale can be neither set nor compiled. Stopping
  // here keeps the cases from running under a decimal point, where they would not show what they
  // are meant to.
  ASSERT_TRUE(hungarian.Active());
  const Values bounds = {{"GY_LESZABALYOZAS_MIN", "1000"}, {"GY_LESZABALYOZAS_MAX", "2000"}};
  struct Case {
    const char* name;
    Values values;
    bool ok;
    // The messages this run adds, then the two result fields after it: Id(1) is passed, and Id(3)
    // is the failure that Build put there.
    std::string added, normalEid, gasEid;
  };
  // Limits and speeds are compared inclusively: 1000 and 2000 pass between 1000 and 2000, while
  // 1000,4 fails a minimum of 1000,5. A mode with no speed filled in keeps its old result, even
  // when the other mode passes. Where GY_ and F_ limits are both filled the GY_ one holds: 8,5
  // passes under 9 although it is over 8. Messages come normal speeds first, then gas.
  const std::vector<Case> cases = {
      {"every field empty", {}, true, "", Id(3), Id(3)},
      {"all speeds empty: nothing measured, nothing written", bounds, true, "", Id(3), Id(3)},
      {"equal to either bound", With(bounds, {{"N_LESZABALYOZAS_0", "1000"}, {"G_LESZABALYOZAS_N2", "2000"}}), true, "",
       Id(1), Id(1)},
      {"the order of the example", With(bounds, {{"N_LESZABALYOZAS_N", "999"}, {"G_LESZABALYOZAS_0", "2001"}}), false,
       Speed("N-es", "normál") + Speed("0-ás", "gázos"), Id(3), Id(3)},
      {"several failing normal speeds",
       With(bounds, {{"N_LESZABALYOZAS_0", "900"}, {"N_LESZABALYOZAS_N1", "2100"}, {"N_LESZABALYOZAS_N2", "abc"}}),
       false, Speed("0-ás", "normál") + Speed("N-1-es", "normál") + Speed("N-2-es", "normál"), Id(3), Id(3)},
      {"a failing gas speed beside a passing normal one",
       With(bounds, {{"N_LESZABALYOZAS_N", "1500"}, {"G_LESZABALYOZAS_N1", "3000"}}), false, Speed("N-1-es", "gázos"),
       Id(1), Id(3)},
      {"decimal comma in limit and speed",
       {{"F_LESZABALYOZAS_MIN", "1000,5"},
        {"F_LESZABALYOZAS_MAX", "1500,5"},
        {"N_LESZABALYOZAS_0", "1000,4"},
        {"G_LESZABALYOZAS_0", "1500,5"}},
       false,
       Speed("0-ás", "normál"),
       Id(3),
       Id(1)},
      {"no lower limit: only the upper bound is tested",
       {{"F_LESZABALYOZAS_MAX", "2000"}, {"N_LESZABALYOZAS_0", "500"}, {"N_LESZABALYOZAS_N", "2500"}},
       false,
       Speed("N-es", "normál"),
       Id(3),
       Id(3)},
      {"no upper limit: only the lower bound is tested",
       {{"GY_LESZABALYOZAS_MIN", "1000"}, {"G_LESZABALYOZAS_0", "5000"}},
       true,
       "",
       Id(3),
       Id(1)},
      {"no limit at all: nothing fails", {{"N_LESZABALYOZAS_0", "3000"}}, true, "", Id(1), Id(3)},
      {"both limits of a bound filled: the factory limit holds",
       {{"GY_LESZABALYOZAS_MIN", "1"},
        {"F_LESZABALYOZAS_MIN", "2"},
        {"GY_LESZABALYOZAS_MAX", "9"},
        {"F_LESZABALYOZAS_MAX", "8"},
        {"N_LESZABALYOZAS_0", "5"},
        {"N_LESZABALYOZAS_N", "8,5"}},
       true,
       "",
       Id(1),
       Id(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Build(m, c.values);
    std::string text = "elozo\r\n";
    // Starts as the opposite of the expected answer, so the check has to write the flag in both
    // directions.
    bool evaluate = c.ok ? false : true;
    EXPECT_EQ(c.ok, m.CheckGovernedSpeedLimits(Id(7), false, text, evaluate));
    EXPECT_EQ(c.ok, evaluate);
    // The text from before must survive: the check appends its messages and does not replace them.
    EXPECT_EQ("elozo\r\n" + c.added, text);
    EXPECT_EQ(c.normalEid, Value(m, "N_LESZABALYOZAS_EID"));
    EXPECT_EQ(c.gasEid, Value(m, "G_LESZABALYOZAS_EID"));
  }
}

TEST_F(GovernedSpeed, ACorrectedSpeedClearsTheFailureOfTheRunBefore) {
  QelMuszMap m;
  Build(m, {{"GY_LESZABALYOZAS_MAX", "2000"}, {"N_LESZABALYOZAS_0", "2500"}});
  std::string text;
  bool evaluate = true;
  EXPECT_FALSE(m.CheckGovernedSpeedLimits(Id(7), false, text, evaluate));
  // A different type id and flag give the same answer here, and the message is appended a second
  // time.
  EXPECT_FALSE(m.CheckGovernedSpeedLimits(Id(8), true, text, evaluate));
  EXPECT_EQ(Speed("0-ás", "normál") + Speed("0-ás", "normál"), text);
  EXPECT_EQ(Id(3), Value(m, "N_LESZABALYOZAS_EID"));
  // 1900 is within the maximum of 2000, so the next run has to turn the normal result from Id(3)
  // to Id(1).
  m.CreateValue("ADATOK", "ERTEKEK", "N_LESZABALYOZAS_0") = "1900";
  // The check only appends, so the two old messages would otherwise still be in the text.
  text.clear();
  EXPECT_TRUE(m.CheckGovernedSpeedLimits(Id(7), false, text, evaluate));
  EXPECT_TRUE(evaluate);
  EXPECT_EQ("", text);
  EXPECT_EQ(Id(1), Value(m, "N_LESZABALYOZAS_EID"));
  // No gas speed was ever filled in, so no run touched the gas result and the old failure stays.
  EXPECT_EQ(Id(3), Value(m, "G_LESZABALYOZAS_EID"));
}

// Group 1 shows the CO values: normal in column 3, gas in column 4.
class IdleCo : public ::testing::Test {
protected:
  HungarianNumeric hungarian;
};

TEST_F(IdleCo, OnlyShownMeasuredValuesCountAgainstTheMinimumInForce) {
  ASSERT_TRUE(hungarian.Active());
  struct Case {
    const char* name;
    bool raised;
    Values values;
    std::string normal, gas;
    // Visibility text of the normal column. The gas column is shown in all cases.
    std::string normalShown;
    // Two separate answers: whether a counted value is below the minimum, and whether the
    // evaluation goes on. Both are false when no limit is set.
    bool below, evaluate;
  };
  // Internal ids for the normal and the gas measurement. Cases that need the values to count start
  // from these; with both ids empty, the same kind of low value is passed over.
  const Values ids = {{"BELSO_MERESAZON", "7"}, {"BELSO_MERESAZON_GAZOS", "8"}};
  // Only a value strictly under the minimum is below: 0,5 against 0,5 passes, and "0.5" with a
  // point reads the same. With a maximum alone the minimum acts as 0, so 0 passes and -0,1 does
  // not. An empty value that counts reads as 0 and is below 0,5. For raised idle, 0,5 passes the
  // GY_ minimum of 0,3 although it is under the F_ minimum of 0,8, so the GY_ one is in force.
  const std::vector<Case> cases = {
      {"no limit at all", false, ids, "0", "0", "1", false, false},
      {"raised idle, maxima only: 0 is not below", true, With(ids, {{"GY_EMELT_URESJARATI_CO_MAX", "3"}}), "0", "1",
       "1", false, true},
      {"raised idle, maxima only: a negative value is below", true, With(ids, {{"F_EMELT_URESJARATI_CO_MAX", "3"}}),
       "-0,1", "1", "1", true, false},
      {"idle, the regulation minimum alone", false, With(ids, {{"F_ALAPJARATI_CO_MIN", "0,5"}}), "0,4", "0,6", "1",
       true, false},
      {"equal to the minimum is not below", false, With(ids, {{"GY_ALAPJARATI_CO_MIN", "0,5"}}), "0,5", "0.5", "1",
       false, true},
      {"both below: only the below flag", false, With(ids, {{"GY_ALAPJARATI_CO_MIN", "0,5"}}), "0,1", "0,2", "1", true,
       false},
      {"the gas value below", true, With(ids, {{"GY_EMELT_URESJARATI_CO_MIN", "0,5"}}), "0,7", "0,2", "1", true, false},
      {"a counted empty value reads 0", false, With(ids, {{"GY_ALAPJARATI_CO_MIN", "0,5"}}), "", "0,7", "1", true,
       false},
      {"no internal ids: values ignored",
       false,
       {{"F_ALAPJARATI_CO_MIN", "0,5"}, {"BELSO_MERESAZON", ""}, {"BELSO_MERESAZON_GAZOS", ""}},
       "0,1",
       "0,1",
       "1",
       false,
       true},
      {"a hidden normal column is ignored", false, With(ids, {{"F_ALAPJARATI_CO_MIN", "0,5"}}), "0,1", "0,7", "0",
       false, true},
      {"both minima filled: the factory minimum holds", false,
       With(ids, {{"GY_ALAPJARATI_CO_MIN", "1"}, {"F_ALAPJARATI_CO_MIN", "2"}}), "5", "5", "1", false, true},
      {"raised idle, both minima: the factory minimum holds", true,
       With(ids, {{"GY_EMELT_URESJARATI_CO_MIN", "0,3"}, {"F_EMELT_URESJARATI_CO_MIN", "0,8"}}), "0,5", "0,5", "1",
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    // Raised idle and idle have fields of their own, and the check called below must match the
    // fields filled here.
    const std::string normalField = c.raised ? "N_EMELT_URESJARATI_CO" : "N_ALAPJARATI_CO";
    const std::string gasField = c.raised ? "G_EMELT_URESJARATI_CO" : "G_ALAPJARATI_CO";
    MeasuredColumns(m, {normalField}, {gasField}, c.normalShown, "1");
    SetCell(m, normalField, c.normal);
    SetCell(m, gasField, c.gas);
    SetData(m, c.values);
    // Both flags start as the opposite of what is expected, so a flag left unwritten fails the
    // case.
    bool below = !c.below, evaluate = !c.evaluate;
    // The call answers true even when a value is below the minimum; the finding is carried by the
    // flag alone.
    EXPECT_TRUE(c.raised ? m.CheckRaisedIdleCo(below, evaluate) : m.CheckIdleCo(below, evaluate));
    EXPECT_EQ(c.below, below);
    EXPECT_EQ(c.evaluate, evaluate);
  }
}

TEST(CheckMeasureType26, ChecksNothingAndSwitchesTheEvaluationOff) {
  QelMuszMap m;
  bool evaluate = true;
  EXPECT_TRUE(m.CheckMeasureType26(evaluate));
  EXPECT_FALSE(evaluate);
  // Unlike many look-ups on this map, the check leaves no empty entries behind.
  EXPECT_TRUE(m.IsEmpty());
}

using Origin = QelMuszMap::LimitOrigin;

// Holds every output of the definition check. Each slot starts with a text of its own, so a value
// written to the wrong slot shows, and so does a slot that was cleared without reason.
struct Slots {
  std::string firstMin = "s1", firstMax = "s2", secondMin = "s3", secondMax = "s4", normal = "s5", gas = "s6";
  // The entry under 99 has to survive: the check may add entries by type but must not empty the
  // map.
  std::map<int, std::string> byType = {{99, "s7"}};
  QelMuszMap::LimitOrigins origins;
  // Compares the origins member by member together with the values, since a right value with the
  // wrong origin is a failure too. A new slot has to be added here and to the printing below.
  bool operator==(const Slots& o) const {
    return firstMin == o.firstMin && firstMax == o.firstMax && secondMin == o.secondMin && secondMax == o.secondMax &&
           normal == o.normal && gas == o.gas && byType == o.byType && origins.firstMin == o.origins.firstMin &&
           origins.firstMax == o.origins.firstMax && origins.secondMin == o.origins.secondMin &&
           origins.secondMax == o.origins.secondMax;
  }
};

// Lets a failed comparison print its slots in a readable form. The origins appear as their numeric
// values.
std::ostream& operator<<(std::ostream& out, const Slots& s) {
  out << "[" << s.firstMin << "|" << s.firstMax << "|" << s.secondMin << "|" << s.secondMax << "|" << s.normal << "|"
      << s.gas << "|";
  for (const auto& [k, v] : s.byType) out << k << "=" << v << ",";
  return out << "|" << int(s.origins.firstMin) << int(s.origins.firstMax) << int(s.origins.secondMin)
             << int(s.origins.secondMax) << "]";
}

// One cell field "F" of type "1_1" in cell "c1"; an empty cell type leaves CELLAK without the cell.
void FieldOfCell(QelMuszMap& m, const std::string& cellType, const std::string& fieldType, const std::string& code,
                 const std::string& value, const std::string& checked = "1") {
  m.CreateValue("1_1", "MTIP_ID", "ERTEK") = Id(1);
  m.CreateValue("1_1", "CELLAMEZOK", "F") = "c1";
  // A dash leaves the cell out of CELLAK altogether, while an empty text is stored as an empty
  // type. The cases try both, and they end in the same message.
  if (cellType != "-") m.CreateValue("1_1", "CELLAK", "c1") = cellType;
  m.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "F") = fieldType;
  m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "F") = value;
  m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "F") = code;
  // Here too a dash means no entry at all, which the check must treat like a field that is
  // switched off.
  if (checked != "-") m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "F") = checked;
}

// Needs FieldOfCell to have run on the map: the entry of field F is looked up and used without a
// test for its absence. It is passed by reference into the map, as a walk over the cell fields
// would do.
bool RunCheck(QelMuszMap& m, Slots& s, std::string& err) {
  const auto& entry = *m.FindKey("1_1", "CELLAMEZOK")->find("F");
  return m.CheckFieldTypeDefinitions("1_1", entry, s.firstMin, s.firstMax, s.secondMin, s.secondMax, s.normal, s.gas,
                                     s.byType, s.origins, err);
}

// Takes the field type first and the cell type second, the reverse of the order in the case table:
// cell type 1 with field type 2 is WrongDefinition(2, 1).
std::string WrongDefinition(int fieldType, int cellType) {
  return "Hibás mezőtípus (" + Id(fieldType) + ") definició a (" + Id(cellType) + ") cellatípushoz!";
}

TEST(CheckFieldTypeDefinitions, CellTypeCellFieldTypeAndCodeRouteTheValue) {
  struct Case {
    const char* name;
    std::string cellType, fieldType, code, value;
    bool ok;
    std::string err;
    // Changes a fresh Slots into the expected one. A plain function pointer is enough, because
    // none of the lambdas captures anything.
    void (*expect)(Slots&);
  };
  auto none = [](Slots&) {};
  // In minimum and maximum cells, codes 0 and 1 (regulation) fill the first slot and 2 and 3
  // (factory) the second. Interval and value cells swap this: a factory minimum goes to firstMin.
  // A value cell sends code 4 to normal and 5 to gas; a plain value cell also takes 9 and 13 and
  // accepts any field type tried. A by-type cell uses the code read as a number for its key, so "
  // -2" gives -2 and "x" gives 0, and an empty value is not stored.
  const std::vector<Case> cases = {
      {"min cell, regulation 1", Id(1), Id(1), "1", "4,5", true, "",
       [](Slots& s) { s.firstMin = "4,5", s.origins.firstMin = Origin::Regulation; }},
      {"min cell, regulation 0", Id(1), Id(1), "0", "4,5", true, "",
       [](Slots& s) { s.firstMin = "4,5", s.origins.firstMin = Origin::Regulation; }},
      {"min cell, factory 2", Id(1), Id(1), "2", "4,5", true, "",
       [](Slots& s) { s.secondMin = "4,5", s.origins.secondMin = Origin::Factory; }},
      {"min cell, factory 3", Id(1), Id(1), "3", "4,5", true, "",
       [](Slots& s) { s.secondMin = "4,5", s.origins.secondMin = Origin::Factory; }},
      {"min cell, a value code does nothing", Id(1), Id(1), "4", "4,5", true, "", none},
      {"min cell with a max field", Id(1), Id(2), "1", "4,5", false, WrongDefinition(2, 1), none},
      {"an empty value empties its slot", Id(1), Id(1), "1", "", true, "",
       [](Slots& s) { s.firstMin = "", s.origins.firstMin = Origin::Regulation; }},
      {"max cell, regulation", Id(2), Id(2), "1", "7", true, "",
       [](Slots& s) { s.firstMax = "7", s.origins.firstMax = Origin::Regulation; }},
      {"max cell, factory", Id(2), Id(2), "2", "7", true, "",
       [](Slots& s) { s.secondMax = "7", s.origins.secondMax = Origin::Factory; }},
      {"max cell with a value field", Id(2), Id(3), "2", "7", false, WrongDefinition(3, 2), none},
      {"interval cell, factory minimum takes the first slot", Id(3), Id(1), "2", "1", true, "",
       [](Slots& s) { s.firstMin = "1", s.origins.firstMin = Origin::Factory; }},
      {"interval cell, regulation minimum takes the second slot", Id(3), Id(1), "1", "1", true, "",
       [](Slots& s) { s.secondMin = "1", s.origins.secondMin = Origin::Regulation; }},
      {"interval cell, factory maximum", Id(3), Id(2), "3", "9", true, "",
       [](Slots& s) { s.firstMax = "9", s.origins.firstMax = Origin::Factory; }},
      {"interval cell, regulation maximum", Id(3), Id(2), "0", "9", true, "",
       [](Slots& s) { s.secondMax = "9", s.origins.secondMax = Origin::Regulation; }},
      {"interval cell with a value field", Id(3), Id(3), "0", "9", false, WrongDefinition(3, 3), none},
      {"value cell, regulation 0", Id(4), Id(3), "0", "2", true, "",
       [](Slots& s) { s.secondMin = "2", s.origins.secondMin = Origin::Regulation; }},
      {"value cell, factory 2", Id(4), Id(3), "2", "2", true, "",
       [](Slots& s) { s.firstMin = "2", s.origins.firstMin = Origin::Factory; }},
      {"value cell, normal 4", Id(4), Id(3), "4", "2", true, "", [](Slots& s) { s.normal = "2"; }},
      {"value cell, gas 5", Id(4), Id(3), "5", "2", true, "", [](Slots& s) { s.gas = "2"; }},
      {"value cell, code 9 does nothing", Id(4), Id(3), "9", "2", true, "", none},
      {"value cell, code 13 does nothing", Id(4), Id(3), "13", "2", true, "", none},
      {"value cell, code 1 does nothing", Id(4), Id(3), "1", "2", true, "", none},
      {"value cell with a min field", Id(4), Id(1), "4", "2", false, WrongDefinition(1, 4), none},
      {"by-type cell, code 7", Id(5), Id(9), "7", "12,5", true, "", [](Slots& s) { s.byType[7] = "12,5"; }},
      {"by-type cell, code x", Id(5), Id(1), "x", "3", true, "", [](Slots& s) { s.byType[0] = "3"; }},
      {"by-type cell, an empty value", Id(5), Id(1), "7", "", true, "", none},
      {"by-type cell, code -2", Id(5), Id(1), " -2", "3", true, "", [](Slots& s) { s.byType[-2] = "3"; }},
      {"outside cell", Id(6), Id(9), "4", "3", true, "", none},
      {"plain value cell, code 9 is normal", Id(7), "", "9", "3", true, "", [](Slots& s) { s.normal = "3"; }},
      {"plain value cell, code 4 is normal", Id(7), Id(2), "4", "3", true, "", [](Slots& s) { s.normal = "3"; }},
      {"plain value cell, code 13 is gas", Id(7), Id(1), "13", "3", true, "", [](Slots& s) { s.gas = "3"; }},
      {"plain value cell, code 5 is gas", Id(7), Id(1), "5", "3", true, "", [](Slots& s) { s.gas = "3"; }},
      {"plain value cell, a limit code does nothing", Id(7), Id(1), "2", "3", true, "", none},
      {"cell type 9", Id(9), Id(1), "1", "3", false, "Hibás cellatípus (" + Id(9) + ")", none},
      {"a cell without a type entry", "-", Id(1), "1", "3", false, "Hibás cellatípus ()", none},
      {"an empty cell type", "", Id(1), "1", "3", false, "Hibás cellatípus ()", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    FieldOfCell(m, c.cellType, c.fieldType, c.code, c.value);
    Slots slots, expected;
    // Starts from the same marker texts as the slots under test, so everything the case does not
    // name is expected to be untouched.
    c.expect(expected);
    std::string err = "elozo";
    EXPECT_EQ(c.ok, RunCheck(m, slots, err));
    // A passing check leaves the caller's error text alone; a failing one replaces it and does not
    // append.
    EXPECT_EQ(c.ok ? "elozo" : c.err, err);
    // Also compared after a failure: a wrong definition must not have written any slot.
    EXPECT_EQ(expected, slots);
  }
}

TEST(CheckFieldTypeDefinitions, AnUncheckedFieldIsSkippedWhateverItsCell) {
  // The flag is compared as a text: "1 " and "01" would read as 1 but do not switch the check on,
  // and neither does a missing entry.
  for (const char* flag : {"0", "-", "1 ", "01"}) {
    SCOPED_TRACE(flag);
    QelMuszMap m;
    // Cell type 9 is refused for a checked field, so the true answer proves that the field was
    // skipped before its cell type was looked at.
    FieldOfCell(m, Id(9), Id(1), "1", "3", flag);
    Slots slots;
    std::string err = "elozo";
    EXPECT_TRUE(RunCheck(m, slots, err));
    EXPECT_EQ("elozo", err);
    EXPECT_EQ(Slots(), slots);
  }
}

TEST(CheckFieldTypeDefinitions, TheLaterOfTwoFieldsOfOneSlotStays) {
  QelMuszMap m;
  // F is a regulation minimum in a minimum cell and G a factory value in a value cell. Both routes
  // end in firstMin, which is what makes them collide.
  FieldOfCell(m, Id(1), Id(1), "1", "4");
  m.CreateValue("1_1", "CELLAMEZOK", "G") = "c2";
  m.CreateValue("1_1", "CELLAK", "c2") = Id(4);
  m.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "G") = Id(3);
  m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "G") = "6";
  m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "G") = "2";
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "G") = "1";
  Slots slots;
  std::string err;
  // The map goes through its keys in order, so F writes 4 first and G then overwrites it with 6.
  for (const auto& entry : *m.FindKey("1_1", "CELLAMEZOK"))
    EXPECT_TRUE(m.CheckFieldTypeDefinitions("1_1", entry, slots.firstMin, slots.firstMax, slots.secondMin,
                                            slots.secondMax, slots.normal, slots.gas, slots.byType, slots.origins,
                                            err));
  EXPECT_EQ("6", slots.firstMin);
  // The origin has to change along with the value, or the factory's 6 would be reported as a
  // regulation limit.
  EXPECT_EQ(Origin::Factory, slots.origins.firstMin);
}

}  // namespace
