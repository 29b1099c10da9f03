// The overall evaluation: refusals by kind, section results and instrument measurements, the
// fuel's result cells, the heading, the governed-speed stop, the idle-CO and dwell-angle cases and
// the XML interface library's variant; numbers are read under a Hungarian numeric locale.
#include <gtest/gtest.h>

#include "LimitModel.h"

using namespace limittest;
using evaltest::Deliverable;
using evaltest::SetData;
using evaltest::Value;
using evaltest::With;
using modeltest::HungarianNumeric;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace evaluate_test {

// Runs Evaluate on a whole certificate and checks the verdict, the text and the result codes it
// stores in the fields ending in _EID, where Id(1) means passed and Id(3) failed. Certificate
// supplies a type that passes on both sides, so a scenario fails through what it changes. The
// tests follow the order of the evaluation: refusals come first and replace the text, then the
// governed speed and the fuel check can stop it, and after these the types are judged and their
// cells written. Stored results are input to a later run, which the speed tests use by evaluating
// one map twice.
const std::string kHeading = "A tanúsítvány a következő értékek miatt nem kaphat megfelelő minősítést:\r\n\r\n";
// This refusal and the one for a missing instrument measurement replace whatever the text held,
// whereas limit failures are appended to it.
const std::string kRefused = "A mérés nem kaphat megfelelő minősítést.";
const std::string kNoInstrument = "Nem történt műszeres mérés. A műszeres tanúsítvány nem menthető.";
const std::string kMissingNormal = "A normál mért érték nincs megadva (Mérés 7)\r\n";
const std::string kNone = "<nincs>";

// Kind, fuel and ids as data fields; one type 7 whose limits 1..10 its values meet.
void Certificate(QelMuszMap& m, const std::string& kind, const std::string& fuel, const Values& data,
                 const Values& cells = {{"GY_X_MIN", "1"}, {"GY_X_MAX", "10"}, {"N_X", "5"}, {"G_X", "5"}}) {
  // The fuel and the ids are data fields, while the limits and measured values are cell fields of
  // category 1_1, which LimitType sets up before Cells fills them.
  ModelBuilder(m).Kind(kind);
  SetData(m, {{"HAJTOANYAG_ID", fuel}});
  SetData(m, data);
  LimitType(m, "1_1", 7, "X");
  Cells(m, "1_1", cells);
}

// One certificate with the text before the run and the expected outcome. The expected cells
// default to empty, which means that the result field is held but no verdict was written to it, as
// after a refusal. Initializers have to keep the order of declaration.
struct Scenario {
  const char* name = "";
  std::string kind = Id(1);
  Values data{};
  std::string fuel = Id(1);
  Values cells = {{"GY_X_MIN", "1"}, {"GY_X_MAX", "10"}, {"N_X", "5"}, {"G_X", "5"}};
  std::string before{};
  bool ok = true;
  std::string text{};
  std::string normalCell = "", gasCell = "";
};

// For the kinds with section results, a section id equal to Id(3) refuses the certificate; the
// bare "3" does not match, and kind 6 goes on despite a failed section. Where the evaluation goes
// on, the fuel decides which cells receive a verdict: fuel 1 the normal one, 4 the gas one, 6
// both, 9 none.
TEST(Evaluate, ScenariosOfKindSectionResultIdsAndFuel) {
  HungarianNumeric hungarian;
  // A filled id stands for an instrument measurement on that side, and the limit evaluation then
  // uses its rows for that side.
  const Values ids = {{"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", "12"}};
  const Values normalOnly = {{"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", ""}};
  // With both ids empty most kinds tried here are refused; 6, 8, 11 and 15 go on. Kind 13 goes on
  // as if a normal id were given, which shows in its texts: row 1 together with the missing-value
  // line.
  const Values noIds = {{"BELSO_MERESAZON", ""}, {"BELSO_MERESAZON_GAZOS", ""}};
  // No maximum is set, so the normal 0,5 under the minimum 1 is the one failure and the gas value
  // 5 passes.
  const Values lowNormal = {{"GY_X_MIN", "1"}, {"N_X", "0,5"}, {"G_X", "5"}};
  // clang-format off
  std::vector<Scenario> cases = {
      {.name = "kind 1 passes, fuel 1: the normal cell only", .data = normalOnly, .normalCell = Id(1), .gasCell = ""},
      {.name = "kind 3, gas dwell-angle word Rossz: refused, text replaced, no cell",
       .kind = Id(3), .data = With(ids, {{"G_ZARASSZOG_ERT", "Rossz"}}), .before = "elozo", .ok = false,
       .text = kRefused},
      {.name = "kind 5, failed section id: refused", .kind = Id(5),
       .data = With(ids, {{"N_ALAPJARATI_CO_EID", Id(3)}}), .ok = false, .text = kRefused},
      {.name = "kind 3, section id 2: not refused", .kind = Id(3),
       .data = With(normalOnly, {{"N_ALAPJARATI_CO_EID", Id(2)}}), .normalCell = Id(1)},
      {.name = "kind 2, the bare number 3 is no failed id", .kind = Id(2),
       .data = With(normalOnly, {{"N_KONDICIONALAS_EID", "3"}}), .normalCell = Id(1)},
      {.name = "kind 6, a failed section goes on", .kind = Id(6), .data = With(noIds, {{"N_ALAPJARAT_EID", Id(3)}}),
       .normalCell = Id(1)},
      {.name = "kind 2 without instrument measurement", .kind = Id(2), .data = noIds, .before = "elozo", .ok = false,
       .text = kNoInstrument},
      {.name = "kind 12 without instrument measurement", .kind = Id(12), .data = noIds, .ok = false, .text = kNoInstrument},
      {.name = "empty kind without instrument measurement", .kind = "", .data = noIds, .ok = false, .text = kNoInstrument},
      {.name = "kind 8 without instrument measurement goes on", .kind = Id(8), .data = noIds, .normalCell = Id(1)},
      {.name = "kind 11 without instrument measurement goes on", .kind = Id(11), .data = noIds, .normalCell = Id(1)},
      {.name = "kind 15 without instrument measurement goes on", .kind = Id(15), .data = noIds, .normalCell = Id(1)},
      {.name = "kind 13: the normal id is taken as given", .kind = Id(13), .data = noIds,
       .cells = {{"GY_X_MIN", "1"}}, .ok = false, .text = kHeading + "A normál mért érték kisebb a minimum határértéknél (Mérés 7)\r\n" + kMissingNormal,
       .normalCell = Id(3)},
      {.name = "fuel 6: both cells", .data = ids, .fuel = Id(6), .normalCell = Id(1), .gasCell = Id(1)},
      {.name = "fuel 4: the gas cell only", .data = ids, .fuel = Id(4), .normalCell = "", .gasCell = Id(1)},
      {.name = "another fuel: no cell", .data = ids, .fuel = Id(9)},
      {.name = "a failing limit with an empty text: heading", .data = normalOnly, .cells = lowNormal, .ok = false,
       .text = kHeading + "A normál mért érték kisebb a minimum határértéknél (Mérés 7)\r\n", .normalCell = Id(3)},
      {.name = "a failing limit after earlier text: no heading", .data = normalOnly, .cells = lowNormal,
       .before = "elozo\r\n", .ok = false,
       .text = "elozo\r\nA normál mért érték kisebb a minimum határértéknél (Mérés 7)\r\n", .normalCell = Id(3)},
      {.name = "gas failure for fuel 6: normal cell passed, gas cell failed", .data = ids, .fuel = Id(6),
       .cells = {{"GY_X_MAX", "10"}, {"N_X", "5"}, {"G_X", "11"}}, .ok = false,
       .text = kHeading + "A gáz üzemmel mért érték nagyobb a maximum határértéknél (Mérés 7)\r\n",
       .normalCell = Id(1), .gasCell = Id(3)},
  };
  // clang-format on
  for (const Scenario& c : cases) {
    SCOPED_TRACE(c.name);
    // The run writes verdicts into the map, so sharing one between scenarios would carry results
    // over.
    QelMuszMap m;
    Certificate(m, c.kind, c.fuel, c.data, c.cells);
    std::string text = c.before;
    EXPECT_EQ(c.ok, m.Evaluate(text));
    // A passing run has to leave the earlier text as it was; the scenario's own text is compared
    // only when a failure is expected.
    EXPECT_EQ(c.ok ? c.before : c.text, text);
    // A field missing from the map would read as "<nincs>", so an expected "" also proves that the
    // field is there.
    EXPECT_EQ(c.normalCell, Value(m, "N_X_EID"));
    EXPECT_EQ(c.gasCell, Value(m, "G_X_EID"));
  }
}

// Keeps one map for the whole test, so that a second evaluation meets the result codes stored by
// the first.
class EvaluateSpeed : public ::testing::Test {
protected:
  // Type 26 under its limits, then type 7 after it; speeds 1000..2000, the measured one 2500.
  void Build(const std::string& kind) {
    // 2500 is over the maximum of 2000, so the speed fails. Both of its result fields start empty,
    // which makes a code written by the run visible. The normal value 0 under the minimum 1 gives
    // type 7 a failure of its own.
    Certificate(m, kind, Id(1),
                {{"BELSO_MERESAZON", "11"},
                 {"BELSO_MERESAZON_GAZOS", ""},
                 {"GY_LESZABALYOZAS_MIN", "1000"},
                 {"GY_LESZABALYOZAS_MAX", "2000"},
                 {"N_LESZABALYOZAS_0", "2500"},
                 {"N_LESZABALYOZAS_EID", ""},
                 {"G_LESZABALYOZAS_EID", ""}},
                {{"GY_X_MIN", "1"}, {"N_X", "0"}});
    // Type 26 also breaks its minimum, 0 under 1. If its limits were judged, its line would appear
    // in the texts below.
    LimitType(m, "0_1", 26, "Y", 2);
    Cells(m, "0_1", {{"GY_Y_MIN", "1"}, {"N_Y", "0"}});
  }
  // An evaluation from an empty text that fails; its text.
  std::string FailedRun() {
    // Starts empty because the heading is written only into an empty text; a missing heading is
    // then due to the path taken.
    std::string text;
    EXPECT_FALSE(m.Evaluate(text));
    return text;
  }
  // The normal result codes of the speed, of type 26 and of type 7.
  void ExpectResults(const std::string& speed, const std::string& type26, const std::string& type7) {
    EXPECT_EQ(speed, Value(m, "N_LESZABALYOZAS_EID"));
    EXPECT_EQ(type26, Value(m, "N_Y_EID"));
    EXPECT_EQ(type7, Value(m, "N_X_EID"));
  }
  QelMuszMap m;
};

// The speed check belongs to the loop over the types: it fails on reaching type 26, and the
// evaluation ends there, before either type's cell is written.
TEST_F(EvaluateSpeed, AFailingSpeedStopsAtTheFirstTypeWithoutHeadingOrCells) {
  Build(Id(6));
  // The speed message comes without the heading even though the text was empty.
  EXPECT_EQ("A Leszabályozás (min-1) 0-ás mért normál értéke nem felel meg a határértéknek.\r\n", FailedRun());
  ExpectResults(Id(3), "", "");

  // Corrected: the speed's result is set passed, type 26 stays unjudged, type 7 fails its minimum.
  std::string err;
  // 1500 lies within 1000..2000. The failed code from the first run is still stored at this point
  // and must be overwritten by the next.
  ASSERT_TRUE(m.SetValue("N_LESZABALYOZAS_0", "1500", &err));
  EXPECT_EQ(kHeading + "A normál mért érték kisebb a minimum határértéknél (Mérés 7)\r\n", FailedRun());
  // Type 26 is stored as passed in spite of its value 0 under the minimum 1, because its limits
  // are not judged.
  ExpectResults(Id(1), Id(1), Id(3));
}

// The first run stores Id(3) as the speed's result. Kind 3 is refused on a failed section result,
// so the second run stops at that code before it reaches the speed again; kind 6 in the test above
// is not refused this way.
TEST_F(EvaluateSpeed, OnAKindWithSectionResultsTheNextRunIsRefused) {
  Build(Id(3));
  FailedRun();
  std::string text = "valami";
  EXPECT_FALSE(m.Evaluate(text));
  EXPECT_EQ(kRefused, text);
}

TEST_F(EvaluateSpeed, TheXmlVariantHasNoSpeedCheckAndNoHeading) {
  Deliverable xml(ModelDeliverable::XmlLibrary);
  // The variant is set before the map is built and holds until the test ends, when the guard's
  // destructor restores the station's.
  Build(Id(6));
  EXPECT_EQ("A normál mért érték kisebb a minimum határértéknél (Mérés 7)\r\n", FailedRun());
  // The speed's code stays empty since the check did not run, while type 26 is still left unjudged
  // and stored as passed.
  ExpectResults("", Id(1), Id(3));
}

TEST(Evaluate, ATypeWithoutIdIsStillRunAndGainsAnEmptyId) {
  QelMuszMap m;
  // Kind 6 needs no instrument measurement, so the evaluation reaches the types although no id
  // field is set.
  Certificate(m, Id(6), Id(1), {});
  // The caption is the category's sole entry, so the type id found afterwards was created by the
  // evaluation's own lookup.
  m.CreateValue("9_9", "CAPTION", "ERTEK") = "Névtelen";
  std::string text;
  EXPECT_TRUE(m.Evaluate(text));
  EXPECT_EQ("", text);
  EXPECT_TRUE(gridtest::Has(m, "9_9", "MTIP_ID", "ERTEK"));
  EXPECT_EQ("", gridtest::Val(m, "9_9", "MTIP_ID", "ERTEK"));
}

TEST(Evaluate, IdleCoBelowItsMinimumAndGasAboveItsMaximumGiveBothReasons) {
  HungarianNumeric hungarian;
  struct Case {
    const char* name;
    Values cells;
    bool ok;
    std::string text, normalCell, gasCell;
  };
  // Completes a message opening, closing parenthesis and line end included, for the caption of
  // type 5.
  const std::string caption = "Mérés 5)\r\n";
  // In the first case 0,2 is under 0,5 and 4 is over 3. In the second the empty normal value is
  // compared as 0 and also reported missing, while the gas value 1 has no maximum to break and
  // passes.
  const std::vector<Case> cases = {
      {"normal below, gas above",
       {{"GY_ALAPJARATI_CO_MIN", "0,5"},
        {"GY_ALAPJARATI_CO_MAX", "3"},
        {"N_ALAPJARATI_CO", "0,2"},
        {"G_ALAPJARATI_CO", "4"}},
       false,
       kHeading + "A normál mért érték kisebb a minimum határértéknél (" + caption +
           "A gáz üzemmel mért érték nagyobb a maximum határértéknél (" + caption,
       Id(3),
       Id(3)},
      {"an empty normal CO with its id is reported missing",
       {{"GY_ALAPJARATI_CO_MIN", "0,5"}, {"N_ALAPJARATI_CO", ""}, {"G_ALAPJARATI_CO", "1"}},
       false,
       kHeading + "A normál mért érték kisebb a minimum határértéknél (" + caption +
           "A normál mért érték nincs megadva (" + caption,
       Id(3),
       Id(1)},
      {"both inside",
       {{"GY_ALAPJARATI_CO_MIN", "0,5"}, {"N_ALAPJARATI_CO", "1"}, {"G_ALAPJARATI_CO", "1"}},
       true,
       "",
       Id(1),
       Id(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    ModelBuilder(m).Kind(Id(1));
    // Fuel 6 judges both sides, and both ids are given, so each side gets its own verdict.
    SetData(m, {{"HAJTOANYAG_ID", Id(6)}, {"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", "12"}});
    LimitType(m, "1_1", 5, "ALAPJARATI_CO");
    Cells(m, "1_1", c.cells);
    std::string text;
    EXPECT_EQ(c.ok, m.Evaluate(text));
    EXPECT_EQ(c.text, text);
    EXPECT_EQ(c.normalCell, Value(m, "N_ALAPJARATI_CO_EID"));
    EXPECT_EQ(c.gasCell, Value(m, "G_ALAPJARATI_CO_EID"));
  }
}

TEST(Evaluate, ADwellAngleFailureFailsBothCells) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1));
  SetData(m, {{"HAJTOANYAG_ID", Id(6)}, {"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", "12"}});
  LimitType(m, "1_1", 3, "ZARASSZOG");
  // Both dwell angles are measured but no limit is entered, and for this type that is itself a
  // failure.
  Cells(m, "1_1", {{"N_ZARASSZOG", "40"}, {"G_ZARASSZOG", "40"}});
  std::string text;
  EXPECT_FALSE(m.Evaluate(text));
  EXPECT_EQ(kHeading + "Mért zárásszög esetén adjon meg határértéket!\r\n", text);
  // The single message is not tied to a side, so both result cells are set failed.
  EXPECT_EQ(Id(3), Value(m, "N_ZARASSZOG_EID"));
  EXPECT_EQ(Id(3), Value(m, "G_ZARASSZOG_EID"));
}

TEST(Evaluate, AFuelMismatchStopsBeforeTheTypes) {
  QelMuszMap m;
  Certificate(m, Id(1), Id(1), {{"BELSO_MERESAZON", "11"}});
  // Hides the column of the normal value's cell while the normal id is filled. The values
  // themselves meet the limits, so the refusal can come only from this mismatch.
  m.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", "cnX") = "0";
  std::string text;
  EXPECT_FALSE(m.Evaluate(text));
  EXPECT_EQ(
      "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!\r\n"
      "A mérés a hajtóanyag szerint nem vár normál mért értékeket.",
      text);
  // The cell is still empty, which shows that the mismatch ended the run before a verdict was
  // stored.
  EXPECT_EQ("", Value(m, "N_X_EID"));
}

}  // namespace
