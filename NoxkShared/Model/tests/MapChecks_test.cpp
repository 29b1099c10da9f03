// The limit interval check under a Hungarian numeric locale, the comma-aware number reading, the
// subjective checks and dictionaries of the measurement map, and what copying and clearing keep.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "GridModel.h"
#include "HungarianNumeric.h"
#include "QelTest.h"
#include "RunTool.h"

using namespace gridtest;
using modeltest::HungarianNumeric;

namespace {

// Interval cells of two shown types ("1_1" with cells i1, i2; "2_1" with i3).
class LimitCheck : public ::testing::Test {
protected:
  void SetUp() override {
    // Id(1) and Id(2) mark a field as minimum and maximum, and the closing Id(3) makes the cell an
    // interval. Later tests switch these codes to Id(4) to take a cell out of the check or to
    // upset the configuration.
    Member(m, "1_1", Id(1), 11, "1", "1",
           {{"i1", "1", {{"A_MIN", Id(1)}, {"A_MAX", Id(2)}}, Id(3)},
            {"i2", "2", {{"B_MIN", Id(1)}, {"B_MAX", Id(2)}}, Id(3)}});
    Member(m, "2_1", Id(1), 12, "2", "1", {{"i3", "1", {{"C_MIN", Id(1)}, {"C_MAX", Id(2)}}, Id(3)}});
  }
  // The key has to be the type that owns the field, since the check reads a cell's bounds from its
  // own type.
  void Set(const std::string& key, const std::string& field, const std::string& value) {
    m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
  }
  QelMuszMap m;
  // Built with the fixture, before SetUp runs, so each check in this class runs under the comma
  // locale.
  HungarianNumeric hungarian;
};

// The number in the text comes from the type's caption, so the message names the type and not the
// cell: a wrong A pair and a wrong B pair of "1_1" give the same words.
const std::string kInterval11 = "Hibás intervallum megadás a (Mérés 11) adatsorban!";
const std::string kInterval12 = "Hibás intervallum megadás a (Mérés 12) adatsorban!";

TEST_F(LimitCheck, BoundsCompareAsNumbersWhateverTheProcessLocale) {
  ASSERT_TRUE(hungarian.Active());
  struct Case {
    const char* name;
    std::string low, high;
    bool ok;
  };
  // An empty or wordy bound reads as 0, so 10 against nothing is 10 > 0 and fails, while 0 against
  // 0 passes because equal bounds are allowed. "12abc" against "12" tells numbers from texts: as
  // texts the first is greater, as numbers both are 12.
  const std::vector<Case> cases = {
      {"10 with an empty maximum", "10", "", false}, {"both empty", "", "", true},
      {"1,5 against 1.5", "1,5", "1.5", true},       {"2 against 1,9", "2", "1,9", false},
      {"a word reads as 0", "abc", "0", true},       {"12abc against 12", "12abc", "12", true},
      {"-5 against -10", "-5", "-10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("1_1", "A_MIN", c.low);
    Set("1_1", "A_MAX", c.high);
    // A marker the check must leave alone when it passes; the message is written on a failure and
    // is not cleared on success.
    std::string message = "elozo";
    EXPECT_EQ(c.ok, m.CheckLimitIntervals(message));
    EXPECT_EQ(c.ok ? "elozo" : kInterval11, message);
  }
}

TEST_F(LimitCheck, ACellMissingABoundIsNeverComparedWithThePreviousCells) {
  Set("1_1", "A_MIN", "1");
  Set("1_1", "A_MAX", "100");
  // The field leaves the type's list of cell fields, which is different from having an empty
  // value: cell i2 now owns a minimum and no maximum.
  m.Categories()["1_1"]["CELLAMEZOK"].erase("B_MAX");
  Set("1_1", "B_MIN", "0");
  std::string message;
  // Without a maximum the bound reads 0, so a positive minimum fails and a zero one passes.
  EXPECT_TRUE(m.CheckLimitIntervals(message));
  // 150 against 0 fails. The A pair, 1 against 100, is still in order, so the message is about i2.
  Set("1_1", "B_MIN", "150");
  EXPECT_FALSE(m.CheckLimitIntervals(message));
  EXPECT_EQ(kInterval11, message);
}

TEST_F(LimitCheck, TheFirstFaultInKeyOrderIsReportedAndOtherCellsArePassedOver) {
  Set("2_1", "C_MIN", "5");
  Set("2_1", "C_MAX", "1");
  std::string message;
  EXPECT_FALSE(m.CheckLimitIntervals(message));
  EXPECT_EQ(kInterval12, message);
  // Both types are now wrong, 9 > 8 in "1_1" and 5 > 1 in "2_1". The key "1_1" sorts first, so its
  // text replaces the earlier one and the second fault goes unmentioned.
  Set("1_1", "B_MIN", "9");
  Set("1_1", "B_MAX", "8");
  EXPECT_FALSE(m.CheckLimitIntervals(message));
  EXPECT_EQ(kInterval11, message);

  // A hidden type and a non-interval cell are passed over.
  m.CreateValue("1_1", "LATHATO", "ERTEK") = "0";
  // The wrong pairs are still stored. The check passes because "1_1" is hidden and i3 no longer
  // has the interval code.
  m.CreateValue("2_1", "CELLAK", "i3") = Id(4);
  message = "elozo";
  EXPECT_TRUE(m.CheckLimitIntervals(message));
  EXPECT_EQ("elozo", message);

  // A field of another type in an interval cell is a fault of the configuration.
  m.CreateValue("2_1", "CELLAK", "i3") = Id(3);
  // C_MIN is still 5 and C_MAX still 1, yet the unknown field type is what gets reported, and that
  // text names the field instead of the type's caption.
  m.CreateValue("2_1", "CELLAMEZO_TIPUSOK", "C_MAX") = Id(4);
  EXPECT_FALSE(m.CheckLimitIntervals(message));
  EXPECT_EQ("Hibás alap adatbázis!(C_MAX)", message);
}

TEST(LimitCheckEntries, HiddenOrMissingTypesPassAndGainAVisibilityEntry) {
  QelMuszMap m;
  // This category is no measurement type, but the check asks for its visibility too and so leaves
  // an empty LATHATO entry in it.
  m.CreateCategory("CSOPORT_OSZLOP_SORREND");
  Member(m, "1_1", Id(1), 11, "1", "0", {{"i", "1", {{"MIN", Id(1)}, {"MAX", Id(2)}}, Id(3)}});
  // 9 against an empty maximum would fail in a shown type, so passing here depends on the "0"
  // given to Member.
  m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "MIN") = "9";
  std::string message = "elozo";
  EXPECT_TRUE(m.CheckLimitIntervals(message));
  EXPECT_EQ("elozo", message);
  EXPECT_EQ("", Val(m, "CSOPORT_OSZLOP_SORREND", "LATHATO", "ERTEK"));
}

// The first comma serves as the decimal point and reading stops at the first character that no
// longer fits: "1,2,3" gives 1.2. Text with no leading number, such as "--2", gives 0.
TEST(StrToDouble, ReadsTheLongestLeadingNumberAfterTheFirstComma) {
  HungarianNumeric hungarian;
  ASSERT_TRUE(hungarian.Active());
  const std::vector<std::pair<std::string, long double>> cases = {
      {"", 0},          {"abc", 0},     {"3,5", 3.5}, {"3.5", 3.5}, {"12abc", 12}, {"1,2,3", 1.2},      {"1e2", 100},
      {"  7,25", 7.25}, {"-1,5", -1.5}, {"+2", 2},    {"--2", 0},   {",5", 0.5},   {"1e999", HUGE_VAL}, {"1e-999", 0},
  };
  for (const auto& [text, value] : cases) {
    // The brackets make an empty text and leading blanks visible in a failure report.
    SCOPED_TRACE("[" + text + "]");
    const std::string copy = text;
    // Both sides are narrowed to double because 1.2 in the table is a double literal, which need
    // not equal a long double parsed from the same digits. The narrowing also turns 1e999 into
    // infinity and 1e-999 into 0.
    EXPECT_EQ(static_cast<double>(value), static_cast<double>(QelMuszMap::StrToDouble(copy)));
    EXPECT_EQ(text, copy);
  }
}

// Subjective checks: two checks, results "0", "1", "2" with item ids R0, R1, R2.
class Subjective : public ::testing::Test {
protected:
  void SetUp() override {
    ModelBuilder b(m);
    // The closing false leaves Id(2) without a stored result, the starting point for the later
    // case where setting one creates the entry.
    b.Subjective(Id(1), "SZUB_A").Subjective(Id(2), "SZUB_B", 1, false);
    // Item ids are the keys and indexes the values, while a check stores the item id. Setting
    // index "1" therefore searches the values and stores R1, and reading goes from R1 back to "1".
    m.CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", "R0") = "0";
    m.CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", "R1") = "1";
    m.CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", "R2") = "2";
  }
  QelMuszMap m;
};

TEST_F(Subjective, CountCaptionsAndResultIndexesGoThroughItemIds) {
  EXPECT_EQ(2, m.GetSubjCount());
  std::string caption = "x";
  EXPECT_EQ(0, m.GetSubjCaption(Id(1), caption));
  EXPECT_EQ("Ellenőrzés 01", caption);
  // An unknown check answers 10002 and empties the caption, and asking for it must not add it to
  // the list.
  EXPECT_EQ(10002, m.GetSubjCaption(Id(9), caption));
  EXPECT_EQ("", caption);
  EXPECT_FALSE(Has(m, "SZUBJEKTIV", "AZONOSITOK", Id(9)));

  std::string index;
  EXPECT_FALSE(m.GetSubjResultIndex(Id(1), index));
  // The return value is the index held before the call, empty here because the check had no result
  // yet.
  EXPECT_EQ("", m.SetSubjResultIndex(Id(1), "1"));
  EXPECT_EQ("R1", Val(m, "SZUBJEKTIV", "ERTEKEK", Id(1)));
  EXPECT_TRUE(m.GetSubjResultIndex(Id(1), index));
  EXPECT_EQ("1", index);
  // "01" is not "1": the result stays, and the old index comes back.
  EXPECT_EQ("1", m.SetSubjResultIndex(Id(1), "01"));
  EXPECT_EQ("R1", Val(m, "SZUBJEKTIV", "ERTEKEK", Id(1)));
  EXPECT_EQ("1", m.SetSubjResultIndex(Id(1), "2"));
  EXPECT_EQ("R2", Val(m, "SZUBJEKTIV", "ERTEKEK", Id(1)));
  // A check without a result entry gets one, empty, from an index nobody has.
  EXPECT_EQ("", m.SetSubjResultIndex(Id(2), "7"));
  EXPECT_EQ("", Val(m, "SZUBJEKTIV", "ERTEKEK", Id(2)));
  // An unknown check still takes a result.
  EXPECT_EQ("", m.SetSubjResultIndex(Id(5), "0"));
  EXPECT_EQ("R0", Val(m, "SZUBJEKTIV", "ERTEKEK", Id(5)));
}

TEST_F(Subjective, ResultCodesByFieldNameAndTheEntriesAMissLeaves) {
  std::string code = "x";
  EXPECT_FALSE(m.GetSubjResultCode("SZUB_A", code));
  EXPECT_EQ("", code);
  m.SetSubjResultIndex(Id(1), "2");
  EXPECT_TRUE(m.GetSubjResultCode("SZUB_A", code));
  EXPECT_EQ("R2", code);
  // The lookup goes from field name to check id and from there to the result. For a name that is
  // no subjective field both steps leave an entry: RENDSZAM with an empty id, then a result under
  // that empty id.
  EXPECT_FALSE(m.GetSubjResultCode("RENDSZAM", code));
  EXPECT_EQ("", code);
  EXPECT_EQ("", Val(m, "SZUBJEKTIV", "MEZONEVEK", "RENDSZAM"));
  EXPECT_TRUE(Has(m, "SZUBJEKTIV", "ERTEKEK", ""));

  QelMuszMap empty;
  EXPECT_EQ(0, empty.GetSubjCount());
  EXPECT_TRUE(HasKey(empty, "SZUBJEKTIV", "AZONOSITOK"));
}

TEST(Dictionaries, ItemIdFieldsTextFieldsAndItemTextsBothWays) {
  QelMuszMap m;
  // While the SZOTARAK category does not exist, these reads answer without creating anything. An
  // empty item id counts as found even then.
  EXPECT_FALSE(m.IsDictionaryEidField("E"));
  std::string text = "x";
  EXPECT_FALSE(m.GetDictionaryTextField("E", text));
  EXPECT_EQ("", text);
  EXPECT_TRUE(m.GetDictionaryValue("", text));
  EXPECT_FALSE(m.GetDictionaryValue("I1", text));
  EXPECT_TRUE(m.IsEmpty());

  m.CreateCategory("SZOTARAK");
  EXPECT_FALSE(m.IsDictionaryEidField("E"));
  EXPECT_TRUE(HasKey(m, "SZOTARAK", "EIDK"));

  ModelBuilder b(m);
  // Both dictionaries use the item id field E. TB is added first, but the text field returned is
  // TA, the first by name.
  b.Dictionary("TB", "E").Dictionary("TA", "E").Code("I1", "egyes");
  EXPECT_TRUE(m.IsDictionaryEidField("E"));
  EXPECT_FALSE(m.IsDictionaryEidField("TA"));
  EXPECT_TRUE(m.GetDictionaryTextField("E", text));
  EXPECT_EQ("TA", text);
  EXPECT_TRUE(m.GetDictionaryValue("I1", text));
  EXPECT_EQ("egyes", text);
  EXPECT_FALSE(m.GetDictionaryValue("I2", text));
  EXPECT_EQ("", text);
  EXPECT_FALSE(Has(m, "SZOTARAK", "ERTEKEK", "I2"));
}

TEST(Dictionaries, CellFieldTestCountsHiddenTypesAndLeavesItsKeysBehind) {
  QelMuszMap m;
  m.CreateCategory("CSOPORT_OSZLOP_SORREND");
  Member(m, "1_1", Id(1), 11, "1", "1", {{"c", "1", {{"F1", Id(4)}}}});
  Member(m, "2_1", Id(1), 12, "2", "0", {{"d", "1", {{"F2", Id(4)}}}});
  m.CreateValue("ADATOK", "CELLAMEZOK_ADATAI", "D") = "";
  // Digits sort before letters, so F2 is found under "2_1" before the scan gets to
  // CSOPORT_OSZLOP_SORREND, which is why that category has gained no key yet. Being hidden does
  // not matter.
  EXPECT_TRUE(m.IsCellField("F2"));
  EXPECT_FALSE(HasKey(m, "CSOPORT_OSZLOP_SORREND", "CELLAMEZOK_ADATAI"));
  // A miss visits every non-reserved entry; reserved ones never count.
  EXPECT_FALSE(m.IsCellField("D"));
  EXPECT_TRUE(HasKey(m, "CSOPORT_OSZLOP_SORREND", "CELLAMEZOK_ADATAI"));
}

TEST(MapCopy, AssignmentTakesModelIdsStateAndInstrumentsAndClearForgetsModelAndId) {
  QelMuszMap source, target;
  ModelBuilder(source).Kind(Id(3), "Forrás");
  source.openMttId = Id(42);
  source.instrumentFailed = true;
  source.instruments["S1"]["MU_TIPUS"] = "X";
  // Present in the target alone, so the equality below proves that assignment replaces the model
  // instead of merging into it.
  target.CreateValue("CSAK_CEL", "K", "S") = "v";
  // The vehicle id is not part of what assignment takes over, so the target must still hold Id(7)
  // afterwards.
  target.VehicleId = Id(7);
  target = source;
  // The cast compares the model part alone; ids, state and instruments are checked one by one
  // after it.
  EXPECT_TRUE(static_cast<const ModelMap&>(source) == target);
  EXPECT_EQ(Id(42), target.GetMeresId());
  EXPECT_EQ(1, target.GetStateFlag());
  EXPECT_EQ(source.instruments, target.instruments);
  EXPECT_EQ(Id(7), target.VehicleId);
  EXPECT_EQ("Forrás", target.GetTanusitvanyTipusCaption());

  target = target;
  EXPECT_EQ(Id(42), target.GetMeresId());
  // Clear empties the model and the record id, while the failed-instrument state and the
  // instrument map survive it.
  target.Clear();
  EXPECT_TRUE(target.IsEmpty());
  EXPECT_TRUE(target.IsMeresIdEmpty());
  EXPECT_EQ("", target.GetTanusitvanyTipus());
  EXPECT_EQ(1, target.GetStateFlag());
  EXPECT_FALSE(target.instruments.empty());
  std::string id = target.GetMeresId();
  id = "x";
  EXPECT_TRUE(target.IsMeresIdEmpty());
}

TEST(MapDump, TheMapDumpsItself) {
  QelMuszMap m;
  EXPECT_EQ("", m.DumpMap());
  m.CreateValue("A", "B", "C") = "d";
  // Each level below the category adds a dot, and each line, the last included, ends in CR LF.
  EXPECT_EQ(">A\r\n.>B\r\n..>C = d\r\n", m.DumpMap());
}

}  // namespace
