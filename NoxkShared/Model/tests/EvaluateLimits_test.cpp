// The limit evaluation of one measurement type: the ten rows with their missing-value conditions,
// the bound in force when both limits of a bound are filled, wrong definitions, repeated calls and
// the entries its reads leave; numbers are read under a Hungarian numeric locale.
#include <gtest/gtest.h>

#include "LimitModel.h"

using namespace limittest;
using evaltest::Deliverable;
using evaltest::SetData;
using modeltest::HungarianNumeric;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace evaluate_limits_test {

// Runs EvaluateLimits on hand-built maps and compares the verdict, the appended text and the two
// failure flags. The table cases go through the fixture's Run, which builds a fresh map with one
// measurement type, applies the case's overrides and starts from a text that already holds a line.
// The expected lines are put together from a row opening and a caption, so the table also fixes
// the order in which rows report. The other tests build their map themselves for what the table
// cannot express: a wrong definition, a value that stops the comparison, a second call on the same
// text, and entries created by reading.
const std::string kCaption = "Mérés 7";
// The openings end in an open parenthesis; this closes it after the caption and adds the line end.
// An empty caption therefore gives "()" rather than dropping the parentheses.
std::string Line(const char* opening, const std::string& caption = kCaption) {
  return std::string(opening) + caption + ")\r\n";
}
const char* const kRow1 = "A normál mért érték kisebb a minimum határértéknél (";
// Rows 2 and 6 are the gas wordings when a gas measurement id is passed; rows 10 and 7 report the
// same two failures without ids, in slightly different words. The expected row thus also shows
// which branch ran.
const char* const kRow2 = "A gáz üzemmel mért érték kisebb a minimum határértéknél (";
const char* const kRow3 = "A normál mért érték nincs megadva (";
const char* const kRow4 = "A normál mért érték nagyobb a maximum határértéknél (";
const char* const kRow5 = "A gázos mért érték nincs megadva (";
const char* const kRow6 = "A gáz üzemmel mért érték nagyobb a maximum határértéknél (";
const char* const kRow7 = "A gázos mért érték nagyobb a maximum határértéknél (";
const char* const kRow8 = "A mért érték kisebb a minimum határértéknél (";
const char* const kRow9 = "A megadott mért érték nagyobb a maximum határértéknél (";
const char* const kRow10 = "A gázos mért érték kisebb a minimum határértéknél (";

// One call and its expected outcome. Designated initializers must follow the order of declaration,
// so a new member has to be placed where the existing cases can still name theirs in sequence;
// members left out keep the defaults.
struct Case {
  const char* name = "";
  Values cells{};
  // By default the type is judged on the normal side through its id. A case that sets normalId to
  // "" without a gasId has no id at all, and the fuel then selects the side to judge.
  std::string normalId = "1", gasId = "", kind = Id(1), fuel = Id(1), group = Id(1), check = "1";
  std::string caption = kCaption;
  bool ok = true;
  std::string text{};
  bool normalFailed = false, gasFailed = false;
};

class EvaluateLimits : public ::testing::Test {
protected:
  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    ModelBuilder(m).Kind(c.kind);
    LimitType(m, "1_1", 7, "X");
    // Written after LimitType, so that the case's group, judge flag and caption are the last
    // values stored before the call.
    m.CreateValue("1_1", "MERES_TIPUS_CSOPORT", "AZONOSITO") = c.group;
    m.CreateValue("1_1", "ELLENORZES", "ERTEK") = c.check;
    m.CreateValue("1_1", "CAPTION", "ERTEK") = c.caption;
    // An empty fuel leaves the data field out of the map altogether instead of storing an empty
    // value.
    if (!c.fuel.empty()) SetData(m, {{"HAJTOANYAG_ID", c.fuel}});
    Cells(m, "1_1", c.cells);
    std::string text = "elozo\r\n";
    bool gasFailed = false, normalFailed = false;
    // The gas flag is passed before the normal flag, the reverse of their order in Case. Both are
    // bool, so a swap would still compile and show up only in cases where the two differ.
    EXPECT_EQ(c.ok, m.EvaluateLimits(m.Categories().find("1_1"), c.normalId, c.gasId, text, gasFailed, normalFailed));
    EXPECT_EQ("elozo\r\n" + c.text, text);
    EXPECT_EQ(c.normalFailed, normalFailed);
    EXPECT_EQ(c.gasFailed, gasFailed);
  }
  // A fixture member, so it is constructed before each test body and lasts until the test ends.
  HungarianNumeric hungarian;
};

TEST_F(EvaluateLimits, TheTenRowsAndTheirConditions) {
  // Without a decimal comma, "12,5" would be read as 12 and several cases would lose their
  // meaning, so the table does not start unless the locale is active.
  ASSERT_TRUE(hungarian.Active());
  // Fails on both sides if judged: the normal 100 is above 20 and the gas 1 is below 10. A pass
  // can then come only from the judge flag.
  const Values outside = {{"GY_X_MIN", "10"}, {"GY_X_MAX", "20"}, {"N_X", "100"}, {"G_X", "1"}};
  std::vector<Case> cases;
  auto add = [&cases](Case c) { cases.push_back(std::move(c)); };
  add({.name = "not to be judged: values far outside pass", .cells = outside, .gasId = "2", .check = "0"});
  // The flag is compared as text: " 1" would be 1 as a number but does not count as "1".
  add({.name = "judge flag with a blank: not judged", .cells = outside, .gasId = "2", .check = " 1"});
  add({.name = "judge flag missing: not judged", .cells = outside, .gasId = "2", .check = ""});
  // The bounds are inclusive: 10 against the minimum 10 and 20 against the maximum 20 both pass.
  add({.name = "values equal to the bounds pass",
       .cells = {{"F_X_MIN", "10"}, {"F_X_MAX", "20"}, {"N_X", "10"}, {"G_X", "20"}},
       .gasId = "2"});
  add({.name = "12,5 and 12.5 read alike", .cells = {{"GY_X_MIN", "12,5"}, {"N_X", "12.5"}}});
  add({.name = "1,2,3 reads as 1.2",
       .cells = {{"GY_X_MIN", "1,3"}, {"N_X", "1,2,3"}},
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
  // Text that is not a number still counts as given, so 0 below 0,5 brings row 1 but not the
  // missing-value row 3.
  add({.name = "letters read as 0",
       .cells = {{"F_X_MIN", "0,5"}, {"N_X", "abc"}},
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
  // With an id passed, an empty value is handled twice: compared as 0, which is below 0,5, and
  // then reported as missing.
  add({.name = "normal value empty: rows 1 and 3, one flag",
       .cells = {{"F_X_MIN", "0,5"}},
       .ok = false,
       .text = Line(kRow1) + Line(kRow3),
       .normalFailed = true});
  // The caption suppresses the missing-value line alone; the comparison of 0 with 0,5 still fails
  // the type.
  add({.name = "missing value under an exempt caption: row 1 only",
       .cells = {{"F_X_MIN", "0,5"}},
       .caption = "Alapelőgyújtás (+- főtengely fok)",
       .ok = false,
       .text = Line(kRow1, "Alapelőgyújtás (+- főtengely fok)"),
       .normalFailed = true});
  add({.name = "missing value under the dwell-angle caption: row 1 only",
       .cells = {{"F_X_MIN", "0,5"}},
       .caption = "Zárásszög (%)",
       .ok = false,
       .text = Line(kRow1, "Zárásszög (%)"),
       .normalFailed = true});
  add({.name = "missing value of kind 5: row 1 only",
       .cells = {{"F_X_MIN", "0,5"}},
       .kind = Id(5),
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
  add({.name = "missing value outside group 1: row 1 only",
       .cells = {{"F_X_MIN", "0,5"}},
       .group = Id(2),
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
  // With a gas id the missing value is reported although the type has no limit; without ids a
  // limit is needed first, as the no-limit cases further down show.
  add({.name = "gas value empty: row 5",
       .cells = {{"N_X", "1"}},
       .gasId = "2",
       .ok = false,
       .text = Line(kRow5),
       .gasFailed = true});
  add({.name = "both below the minimum: rows 1 and 2 in order",
       .cells = {{"GY_X_MIN", "5"}, {"N_X", "4"}, {"G_X", "4,9"}},
       .gasId = "2",
       .ok = false,
       .text = Line(kRow1) + Line(kRow2),
       .normalFailed = true,
       .gasFailed = true});
  add({.name = "both above the maximum: rows 4 and 6 in order",
       .cells = {{"F_X_MAX", "5"}, {"N_X", "6"}, {"G_X", "5,1"}},
       .gasId = "2",
       .ok = false,
       .text = Line(kRow4) + Line(kRow6),
       .normalFailed = true,
       .gasFailed = true});
  // An empty minimum is read as 0, so a negative value fails even though no limit was entered.
  add({.name = "row 8 without a minimum: -1 is below 0",
       .cells = {{"N_X", "-1"}},
       .normalId = "",
       .ok = false,
       .text = Line(kRow8),
       .normalFailed = true});
  add({.name = "row 9",
       .cells = {{"GY_X_MAX", "10"}, {"N_X", "11"}},
       .normalId = "",
       .ok = false,
       .text = Line(kRow9),
       .normalFailed = true});
  // Fuel 4 selects the gas side alone, so the normal -1 is not looked at, and the gas 1 is not
  // below the empty minimum's 0.
  add({.name = "rows 8 and 9 skipped for fuel group 4",
       .cells = {{"N_X", "-1"}, {"G_X", "1"}},
       .normalId = "",
       .fuel = Id(4)});
  // The normal value is empty here as well, but it is not reported because this fuel does not
  // judge that side.
  add({.name = "row 7",
       .cells = {{"GY_X_MAX", "10"}, {"G_X", "11"}},
       .normalId = "",
       .fuel = Id(4),
       .ok = false,
       .text = Line(kRow7),
       .gasFailed = true});
  add({.name = "row 10",
       .cells = {{"F_X_MIN", "3"}, {"G_X", "2"}},
       .normalId = "",
       .fuel = Id(4),
       .ok = false,
       .text = Line(kRow10),
       .gasFailed = true});
  // Without an id the side comes from the fuel; with no fuel either, -2 under a minimum of 3
  // passes unjudged.
  add({.name = "both ids empty, no fuel: no row runs",
       .cells = {{"F_X_MIN", "3"}, {"N_X", "-2"}},
       .normalId = "",
       .fuel = ""});
  add({.name = "both ids empty, another fuel: no row runs",
       .cells = {{"F_X_MIN", "3"}},
       .normalId = "",
       .fuel = Id(9)});
  // Mended rows.
  add({.name = "both minimums filled: the factory minimum holds, not the joined text",
       .cells = {{"F_X_MIN", "2"}, {"GY_X_MIN", "1"}, {"N_X", "1,5"}}});
  // The value lies between the two minimums: 1,5 would pass against 1 but fails against the
  // factory's 2. The case before has the limits the other way round and passes.
  add({.name = "both minimums filled: a value below the factory minimum fails",
       .cells = {{"F_X_MIN", "1"}, {"GY_X_MIN", "2"}, {"N_X", "1,5"}},
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
  // 8,5 is under 9 but over the factory's 8, so the failure shows which maximum was used.
  add({.name = "both maximums filled: the factory maximum holds",
       .cells = {{"F_X_MAX", "9"}, {"GY_X_MAX", "8"}, {"N_X", "8,5"}},
       .ok = false,
       .text = Line(kRow4),
       .normalFailed = true});
  // Unlike the branch with an id, an empty value is not also compared as 0 here: row 3 stands
  // alone, without row 8 before it.
  add({.name = "empty value in row 8 under the missing-value conditions",
       .cells = {{"F_X_MIN", "3"}},
       .normalId = "",
       .ok = false,
       .text = Line(kRow3),
       .normalFailed = true});
  // When the missing-value conditions do not hold, the empty value is skipped entirely; it is not
  // compared as 0 with the minimum 3, which would have failed.
  add({.name = "empty value in row 8 without the conditions passes",
       .cells = {{"F_X_MIN", "3"}},
       .normalId = "",
       .kind = Id(7)});
  add({.name = "empty value in row 10 under the missing-value conditions",
       .cells = {{"F_X_MIN", "3"}},
       .normalId = "",
       .fuel = Id(4),
       .ok = false,
       .text = Line(kRow5),
       .gasFailed = true});
  add({.name = "empty value in row 10 outside group 1 passes",
       .cells = {{"F_X_MIN", "3"}},
       .normalId = "",
       .fuel = Id(4),
       .group = Id(3)});
  // An empty value is missing only for a type with a limit; without one it compares 0 with 0.
  add({.name = "no limits, empty normal value, fuel group 3: passes", .normalId = ""});
  add({.name = "no limits, empty values, fuel group 5: both sides pass", .normalId = "", .fuel = Id(6)});
  add({.name = "no limits, empty gas value, fuel group 4: passes", .normalId = "", .fuel = Id(4)});
  // Either bound makes the type one with a limit. As a number the empty value's 0 would be under
  // the maximum 9, so the failure comes from the missing value alone.
  add({.name = "a maximum only, empty normal value: missing",
       .cells = {{"GY_X_MAX", "9"}},
       .normalId = "",
       .ok = false,
       .text = Line(kRow3),
       .normalFailed = true});
  add({.name = "a limit, empty values, fuel group 5: both sides missing",
       .cells = {{"GY_X_MIN", "1"}},
       .normalId = "",
       .fuel = Id(6),
       .ok = false,
       .text = Line(kRow3) + Line(kRow5),
       .normalFailed = true,
       .gasFailed = true});
  // The two sides are decided separately: the normal 2 is within the maximum 4, so its flag stays
  // false while the empty gas value fails.
  add({.name = "a limit, empty gas value, fuel group 5, gas side only missing",
       .cells = {{"F_X_MAX", "4"}, {"N_X", "2"}},
       .normalId = "",
       .fuel = Id(7),
       .ok = false,
       .text = Line(kRow5),
       .gasFailed = true});
  for (const Case& c : cases) Run(c);
}

TEST_F(EvaluateLimits, TheXmlVariantReportsMissingValuesWhateverTheCaption) {
  Deliverable xml(ModelDeliverable::XmlLibrary);
  // The same cells and caption give row 1 alone in the station variant; here row 3 follows it.
  Run({.name = "exempt caption, XML",
       .cells = {{"F_X_MIN", "0,5"}},
       .caption = "Zárásszög (%)",
       .ok = false,
       .text = Line(kRow1, "Zárásszög (%)") + Line(kRow3, "Zárásszög (%)"),
       .normalFailed = true});
  // Only the caption exemption depends on the variant. The kind condition still suppresses row 3.
  Run({.name = "kind 5 still excluded, XML",
       .cells = {{"F_X_MIN", "0,5"}},
       .kind = Id(5),
       .ok = false,
       .text = Line(kRow1),
       .normalFailed = true});
}

// The definitions of the type's fields are checked before any value is compared. On a wrong one
// the call returns false with both failure flags untouched, so a caller cannot recognise this
// refusal by the flags.
TEST_F(EvaluateLimits, ALateWrongDefinitionReplacesTheTextAndStopsBeforeAnyComparison) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  LimitType(m, "1_1", 7, "X");
  // The value 1 is below the minimum 10, so row 1 would appear if a comparison ran before the
  // wrong field was found.
  Cells(m, "1_1", {{"GY_X_MIN", "10"}, {"N_X", "1"}});
  // Sorts after every other field of the type, so the fine ones come first.
  m.CreateValue("1_1", "CELLAMEZOK", "Z_LATE") = "cminX";
  // Field type 2 in a cell of type 1 is the pair that the expected message names.
  m.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "Z_LATE") = Id(2);
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "Z_LATE") = "1";
  std::string text = "elozo\r\n";
  bool gasFailed = false, normalFailed = false;
  EXPECT_FALSE(m.EvaluateLimits(m.Categories().find("1_1"), "1", "2", text, gasFailed, normalFailed));
  EXPECT_EQ("Hibás mezőtípus (00000000000000000000002) definició a (00000000000000000000001) cellatípushoz!", text);
  EXPECT_FALSE(gasFailed);
  EXPECT_FALSE(normalFailed);
}

// A filled N_X_ERT in a cell of type 5 ends the evaluation as passed: neither the normal 1 under
// the minimum 10 nor the empty gas value, whose id is given, is reported.
TEST_F(EvaluateLimits, AValueByFieldTypeStopsTheComparison) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  LimitType(m, "1_1", 7, "X");
  Cells(m, "1_1", {{"GY_X_MIN", "10"}, {"N_X", "1"}});
  m.CreateValue("1_1", "CELLAK", "c5X") = Id(5);
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "N_X_ERT") = "1";
  Cells(m, "1_1", {{"N_X_ERT", "valami"}});
  std::string text;
  bool gasFailed = false, normalFailed = false;
  EXPECT_TRUE(m.EvaluateLimits(m.Categories().find("1_1"), "1", "2", text, gasFailed, normalFailed));
  EXPECT_EQ("", text);
}

TEST_F(EvaluateLimits, ARepeatedCallAppendsTheSameLinesAgain) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  SetData(m, {{"HAJTOANYAG_ID", Id(1)}});
  LimitType(m, "1_1", 7, "X");
  Cells(m, "1_1", {{"GY_X_MIN", "10"}, {"N_X", "1"}});
  std::string text;
  bool gasFailed = false, normalFailed = false;
  // The text is carried over between the calls and is not cleared by the function, so the same
  // failure is listed twice.
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(m.EvaluateLimits(m.Categories().find("1_1"), "1", "", text, gasFailed, normalFailed));
  EXPECT_EQ(Line(kRow1) + Line(kRow1), text);
}

TEST_F(EvaluateLimits, ItsReadsLeaveTheEntriesTheyReached) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  SetData(m, {{"HAJTOANYAG_ID", Id(1)}});
  m.CreateValue("5_1", "MTIP_ID", "ERTEK") = Id(9);
  std::string text;
  bool gasFailed = false, normalFailed = false;
  // The type has no judge flag, so the call passes; the lookups on the way still create the
  // entries checked below.
  EXPECT_TRUE(m.EvaluateLimits(m.Categories().find("5_1"), "1", "", text, gasFailed, normalFailed));
  EXPECT_TRUE(gridtest::HasKey(m, "5_1", "CELLAMEZOK"));
  EXPECT_TRUE(gridtest::Has(m, "5_1", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
  EXPECT_TRUE(gridtest::Has(m, "5_1", "ELLENORZES", "ERTEK"));
  // The caption is read when a line has to be written, so a type that is not judged gains no
  // caption entry.
  EXPECT_FALSE(gridtest::HasKey(m, "5_1", "CAPTION"));

  // Judged in group 1 without a caption: the missing normal value is reported with an empty one.
  m.CreateValue("5_1", "ELLENORZES", "ERTEK") = "1";
  m.CreateValue("5_1", "MERES_TIPUS_CSOPORT", "AZONOSITO") = Id(1);
  // No limit exists, so 0 is not below 0 and row 1 stays silent; the given normal id alone makes
  // the empty value a failure.
  EXPECT_FALSE(m.EvaluateLimits(m.Categories().find("5_1"), "1", "", text, gasFailed, normalFailed));
  EXPECT_EQ(Line(kRow3, ""), text);
  EXPECT_TRUE(gridtest::Has(m, "5_1", "CAPTION", "ERTEK"));
}

}  // namespace
