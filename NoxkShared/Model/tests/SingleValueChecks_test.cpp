// The single-value checks of the evaluation: fuel against the instrument's measurements, engine
// temperature, base ignition timing in both deliverable variants, dwell angle, the per-type limit
// check and the lambda-probe types routed to it; messages byte for byte, every out flag asserted.
#include <gtest/gtest.h>

#include "EvalModel.h"

using namespace evaltest;
using modeltest::HungarianNumeric;

namespace {

// Runs the single-value checks on small models built in memory and compares return value, flags
// and message text with tables of cases. A check reads its fields from the model, appends its
// complaints to the caller's text and, apart from the fuel check, tells through a flag whether the
// value is to be evaluated. Return value and flag are independent: a check can pass with nothing
// to evaluate, or fail and still ask for evaluation. Expected texts are put together from the
// constants in the order in which the check reports.
const std::string kFuelHead = "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!\r\n";
// Neither this sentence nor the gas one ends in a line end, unlike the head before them.
const std::string kNoNormal = "A mérés a hajtóanyag szerint nem vár normál mért értékeket.";
const std::string kNoGas = "A mérés a hajtóanyag szerint nem vár gázos mért értékeket.";

// A mode is refused when its column is hidden and its internal measurement id is filled; a hidden
// column with an empty id passes. Normal is tested first and its refusal ends the check, so with
// both columns hidden and ids 7 and 8 the gas sentence is not added.
TEST(CheckFuelMatch, AHiddenColumnRefusesTheInstrumentsMeasurementOfThatMode) {
  struct Case {
    const char* name;
    bool grid;
    std::string normalShown, gasShown, normalId, gasId;
    int result;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"both shown, both measured", true, "1", "1", "7", "8", 1, kPrior},
      {"normal hidden, normal measured", true, "0", "1", "7", "", 0, kPrior + kFuelHead + kNoNormal},
      {"normal hidden, no normal id", true, "0", "1", "", "8", 1, kPrior},
      {"gas hidden, gas measured", true, "1", "0", "7", "8", 0, kPrior + kFuelHead + kNoGas},
      {"gas hidden, no gas id", true, "1", "0", "7", "", 1, kPrior},
      {"both hidden, both measured: only the normal message, appended", true, "0", "0", "7", "8", 0,
       kPrior + kFuelHead + kNoNormal},
      {"no grid at all reads as hidden", false, "", "", "", "8", 0, kPrior + kFuelHead + kNoGas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    // The last case skips this call. Its normal id is empty, so the missing grid shows up as a
    // refusal of gas id 8.
    if (c.grid) MeasuredColumns(m, {"N_X"}, {"G_X"}, c.normalShown, c.gasShown);
    SetData(m, {{"BELSO_MERESAZON", c.normalId}, {"BELSO_MERESAZON_GAZOS", c.gasId}});
    std::string text = kPrior;
    EXPECT_EQ(c.result, m.CheckFuelMatch(text));
    EXPECT_EQ(c.text, text);
  }
}

// The first line is common to both messages; only the second line tells whether the factory or the
// regulation temperature is the one too many.
const std::string kAltHead = "Alternatív motorhőmérséklet megadása esetén nincs szükség a\r\n";
const std::string kAltFactory = kAltHead + "gyári motorhőmérséklet megadására!\r\n";
const std::string kAltRegulation = kAltHead + "rendeleti motorhőmérséklet megadására!\r\n";
const std::string kMin50 = "A motorhőmérséklet minimum 50°C kell legyen!\r\n";

// Without an alternative temperature, a filled factory or regulation value must be a number of at
// least 50; an empty one is not tested. With an alternative the flag goes false, and in kinds 3, 5
// and 13 a factory or regulation value beside it is refused.
TEST(CheckEngineTemperatureLimits, FiftyDegreesOrOneWayOfGivingTheTemperature) {
  // The cases write decimals with a comma, as in 49,9 and 50,0, so the test stops here unless the
  // Hungarian number format is active.
  HungarianNumeric hungarian;
  ASSERT_TRUE(hungarian.Active());
  struct Case {
    const char* name;
    int kind;
    std::string factory, regulation, alternative;
    bool ok, evaluate;
    std::string added;
  };
  // Kind 1 with factory 30 and alternative 60 passes, because the alternative switches off the
  // limit of 50 and kind 1 has no ban on giving both. Kind 13 with all three filled reports the
  // factory value alone, so the regulation message is not added after it.
  const std::vector<Case> cases = {
      {"factory 50 passes", 1, "50", "", "", true, true, ""},
      {"factory 49,9 fails", 1, "49,9", "", "", false, false, kMin50},
      {"factory abc fails", 1, "abc", "", "", false, false, kMin50},
      {"empty temperatures are not tested", 1, "", "", "", true, true, ""},
      {"regulation 49,9 fails", 2, "", "49,9", "", false, false, kMin50},
      {"regulation 50,0 passes", 2, "", "50,0", "", true, true, ""},
      {"kind 1 with alternative and a low factory passes untested", 1, "30", "", "60", true, false, ""},
      {"kind 3 with alternative and factory", 3, "60", "", "60", false, false, kAltFactory},
      {"kind 5 with alternative and regulation", 5, "", "60", "60", false, false, kAltRegulation},
      {"kind 13 with alternative and both: factory reported", 13, "60", "60", "60", false, false, kAltFactory},
      {"kind 3 with the alternative alone", 3, "", "", "60", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    // The kind has to be in the model because it decides whether an alternative may stand beside
    // the other temperatures.
    ModelBuilder(m).Kind(Id(c.kind));
    SetData(m, {{"GY_MOTORHOMERSEKLET", c.factory},
                {"F_MOTORHOMERSEKLET", c.regulation},
                {"MOTORHOMERSEKLET_ALTERNATIV", c.alternative}});
    ExpectTextCheck(c.ok, c.evaluate, c.added,
                    [&m](std::string& text, bool& evaluate) { return m.CheckEngineTemperatureLimits(text, evaluate); });
  }
}

const std::string kNoPlace = "Az alapelőgyújtás helye nem található!\r\n";
const std::string kNoMode = "Az alapelőgyújtás mérési módja nem található!\r\n";
// The capital A sets this text apart from its gas counterpart. Texts are compared byte for byte,
// so the two must not be made alike.
const std::string kNoNormalPlace = "Az Alapelőgyújtás helye nem található! (műszer)\r\n";
const std::string kNoGasPlace = "Az alapelőgyújtás helye nem található! (műszer)\r\n";
// Used when the instrument's place is held but empty, which the station variant keeps apart from a
// place that differs.
const std::string kNormalNotSet =
    "Az alapelőgyújtás helye adat (normál) nem lett beállítva a műszeres mérés során!\r\n";
const std::string kGasNotSet = "Az alapelőgyújtás helye adat (gázos) nem lett beállítva a műszeres mérés során!\r\n";
const std::string kNormalDiffers =
    "Az alapelőgyújtás helye nem egyezik meg a műszer által visszaadott normál hellyel!\r\n";
const std::string kGasDiffers = "Az alapelőgyújtás helye nem egyezik meg a műszer által visszaadott gázos hellyel!\r\n";
const std::string kNotMeasurableFactory =
    "Nem mérhető alapelőgyújtás esetén ne adjon meg gyári alapelőgyújtás határértéket!\r\n";
const std::string kNotMeasurableRegulation =
    "Nem mérhető alapelőgyújtás esetén ne adjon meg rendeleti alapelőgyújtás határértéket!\r\n";
// This text has no line end, unlike the other ignition messages, and it comes last wherever it is
// expected.
const std::string kNeedLimits = "Mérhető alapelőgyújtás esetén adjon meg alapelőgyújtás határértéket!";

// The check reports the entered place, then the mode, then the instrument's places, then the
// limits, and goes on after a complaint, so texts add up. Mode Id(3) means not measurable: limits
// are then refused and the flag goes false. With another mode, or none, at least one limit is
// needed and the flag is true even when the check fails. The instrument's places are read outside
// data entry only, and just for a mode whose internal id is filled.
TEST(CheckIgnitionTiming, PlaceModeAndLimitsFitTogetherInBothVariants) {
  struct Case {
    const char* name;
    ModelDeliverable variant;
    bool dataEntryOnly;
    Values values;
    bool ok, evaluate, gasMismatch, normalMismatch;
    std::string added;
  };
  // A set that passes by itself: a place, a measurable mode and one limit. Rows built on it with
  // With differ in the instrument's fields, so a failure there comes from the places.
  const Values good = {
      {"ALAPELOGYUJTAS_FHP_ID", "P1"}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)}, {"GY_ALAPELOGYUJTAS_MIN", "5"}};
  const auto S = ModelDeliverable::Station;
  // The variants part on a place that is empty or not held. Station reports "not set" for an empty
  // one and stops at "not found" for a missing one, leaving the flag alone. XmlLibrary compares
  // both as empty text: against P1 a missing gas place gives "not found" and then "differs" with
  // the flag set, while against an empty entered place it gives "not found" alone.
  const auto X = ModelDeliverable::XmlLibrary;
  // clang-format off
  const std::vector<Case> cases = {
      {"data entry never reads the instrument's places", S, true,
       With(good, {{"BELSO_MERESAZON", "7"}, {"BELSO_MERESAZON_GAZOS", "8"}}), true, true, false, false, ""},
      {"normal place not held", S, false, With(good, {{"BELSO_MERESAZON", "7"}}), false, true, false, false,
       kNoNormalPlace},
      {"gas place not held", S, false, With(good, {{"BELSO_MERESAZON_GAZOS", "8"}}), false, true, false, false,
       kNoGasPlace},
      {"normal place held empty", S, false,
       With(good, {{"BELSO_MERESAZON", "7"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", ""}}), false, true, false, true,
       kNormalNotSet},
      {"gas place held empty", S, false,
       With(good, {{"BELSO_MERESAZON_GAZOS", "8"}, {"G_ALAPELOGYUJTAS_FHP_MUSZERES_ID", ""}}), false, true, true, false,
       kGasNotSet},
      {"a place differing only by blanks", S, false,
       With(good, {{"BELSO_MERESAZON", "7"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", "  P1 "}}), true, true, false, false,
       ""},
      {"normal place differs", S, false,
       With(good, {{"BELSO_MERESAZON", "7"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", "P2"}}), false, true, false, true,
       kNormalDiffers},
      {"both places differ, normal first", S, false,
       With(good, {{"BELSO_MERESAZON", "7"},
                   {"BELSO_MERESAZON_GAZOS", "8"},
                   {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", "P2"},
                   {"G_ALAPELOGYUJTAS_FHP_MUSZERES_ID", "P3"}}),
       false, true, true, true, kNormalDiffers + kGasDiffers},
      {"no internal ids: places not compared", S, false, good, true, true, false, false, ""},
      {"not measurable with both limits, factory first", S, true,
       {{"ALAPELOGYUJTAS_FHP_ID", "P1"},
        {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(3)},
        {"GY_ALAPELOGYUJTAS_MAX", "9"},
        {"F_ALAPELOGYUJTAS_MIN", "1"}},
       false, false, false, false, kNotMeasurableFactory + kNotMeasurableRegulation},
      {"not measurable without limits", S, true,
       {{"ALAPELOGYUJTAS_FHP_ID", "P1"}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(3)}}, true, false, false, false, ""},
      {"measurable without limits: appended, flag set", S, true,
       {{"ALAPELOGYUJTAS_FHP_ID", ""}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)}}, false, true, false, false,
       kNoPlace + kNeedLimits},
      {"empty mode and no limits", S, true, {{"ALAPELOGYUJTAS_FHP_ID", "P1"}}, false, true, false, false,
       kNoMode + kNeedLimits},
      {"only a regulation limit counts as limits", S, true,
       {{"ALAPELOGYUJTAS_FHP_ID", "P1"}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(2)}, {"F_ALAPELOGYUJTAS_MAX", "3"}},
       true, true, false, false, ""},
      {"xml: a held empty place is a mismatch", X, false,
       With(good, {{"BELSO_MERESAZON", "7"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", ""}}), false, true, false, true,
       kNormalDiffers},
      {"xml: a place not held is reported, then compared", X, false, With(good, {{"BELSO_MERESAZON_GAZOS", "8"}}),
       false, true, true, false, kNoGasPlace + kGasDiffers},
      {"xml: not held against an empty entered place", X, false,
       {{"ALAPELOGYUJTAS_FHP_ID", ""}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)}, {"GY_ALAPELOGYUJTAS_MIN", "5"},
        {"BELSO_MERESAZON", "7"}},
       false, true, false, false, kNoPlace + kNoNormalPlace},
      {"xml: equal places pass", X, false,
       With(good, {{"BELSO_MERESAZON", "7"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", "P1"}}), true, true, false, false,
       ""},
      {"xml: data entry never reads the places", X, true, With(good, {{"BELSO_MERESAZON", "7"}}), true, true, false,
       false, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The variant is chosen before the check runs and stays in force for this one case.
    Deliverable variant(c.variant);
    QelMuszMap m;
    SetData(m, c.values);
    std::string text = kPrior;
    // The evaluate flag starts as the opposite of what is expected, so a check that forgot to
    // write it would fail the case. The mismatch flags start false because the check sets them but
    // does not clear them.
    bool evaluate = !c.evaluate, gas = false, normal = false;
    EXPECT_EQ(c.ok, m.CheckIgnitionTiming(text, c.dataEntryOnly, evaluate, gas, normal));
    EXPECT_EQ(c.evaluate, evaluate);
    EXPECT_EQ(c.gasMismatch, gas);
    EXPECT_EQ(c.normalMismatch, normal);
    EXPECT_EQ(kPrior + c.added, text);
  }
}

// Both flags go in true and the call passes, yet they stay true. A caller must therefore clear
// them before the call, or an earlier mismatch is taken for a new one.
TEST(CheckIgnitionTiming, TheMismatchFlagsAreOnlyEverSet) {
  QelMuszMap m;
  SetData(m,
          {{"ALAPELOGYUJTAS_FHP_ID", "P1"}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)}, {"GY_ALAPELOGYUJTAS_MIN", "5"}});
  std::string text;
  bool evaluate = false, gas = true, normal = true;
  EXPECT_TRUE(m.CheckIgnitionTiming(text, false, evaluate, gas, normal));
  EXPECT_TRUE(gas);
  EXPECT_TRUE(normal);
}

// The flag says whether some limit is given; the check fails only when an angle was measured and
// no limit is there. A limit without an angle passes with the flag true, unlike in the per-type
// check below, which refuses that in an evaluation.
TEST(CheckDwellAngleLimits, AMeasuredAngleNeedsALimit) {
  struct Case {
    const char* name;
    Values values;
    bool ok, evaluate;
    std::string added;
  };
  // A measured "0" counts as an angle and needs a limit, while a field that is present but empty
  // counts as not measured.
  const std::vector<Case> cases = {
      {"a limit without a measured angle", {{"GY_ZARASSZOG_MIN", "30"}}, true, true, ""},
      {"neither limit nor angle", {{"N_ZARASSZOG", ""}}, true, false, ""},
      {"a normal angle without limits",
       {{"N_ZARASSZOG", "45"}},
       false,
       false,
       "Mért zárásszög esetén adjon meg határértéket!\r\n"},
      {"a gas angle without limits",
       {{"G_ZARASSZOG", "0"}},
       false,
       false,
       "Mért zárásszög esetén adjon meg határértéket!\r\n"},
      {"a gas angle with a regulation maximum", {{"G_ZARASSZOG", "45"}, {"F_ZARASSZOG_MAX", "50"}}, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    SetData(m, c.values);
    ExpectTextCheck(c.ok, c.evaluate, c.added,
                    [&m](std::string& text, bool& evaluate) { return m.CheckDwellAngleLimits(text, evaluate); });
  }
}

// The number in brackets is the type asked for, without the padding of its id; the lambda tests
// expect the same text with their own numbers.
const std::string kNeedLimit = "A mérési eredményekhez adjon meg határértéket! (Mérés 50)\r\n";
const std::string kNeedMeasurement = "A megadott határértékhez nem történt mérés! (Mérés 50)\r\n";
const std::string kUnknownType = "A méréstípus nem meghatározható!\r\n";

// Value and limit together pass with the flag true; neither passes with it false. A value without
// a limit fails in data entry too, but a limit without a value fails only in the evaluation, since
// during data entry the measurement may still follow.
TEST(CheckMeasureTypeLimits, MeasuredValuesAndLimitsComeTogether) {
  struct Case {
    const char* name;
    int mtip;
    Values values;
    bool dataEntryOnly, ok, evaluate;
    std::string added;
  };
  // A field holding just a comma, with or without blanks around it, counts as empty: " , " as a
  // maximum beside value 5 gives the missing-limit text. A "0" is a real value, so with a minimum
  // of 1 it passes the check and goes on to evaluation.
  const std::vector<Case> cases = {
      {"every field empty, data entry", 50, {}, true, true, false, ""},
      {"every field empty, evaluation", 50, {}, false, true, false, ""},
      {"only a normal value", 50, {{"N_ALAP", "5"}}, true, false, false, kNeedLimit},
      {"a regulation maximum with a gas value", 50, {{"F_ALAP_MAX", "9"}, {"G_ALAP", "5"}}, false, true, true, ""},
      {"a factory minimum alone, data entry", 50, {{"GY_ALAP_MIN", "1"}}, true, true, false, ""},
      {"a factory minimum alone, evaluation", 50, {{"GY_ALAP_MIN", "1"}}, false, false, false, kNeedMeasurement},
      {"a lone comma between blanks is no limit",
       50,
       {{"GY_ALAP_MAX", " , "}, {"N_ALAP", "5"}},
       false,
       false,
       false,
       kNeedLimit},
      {"a lone comma is no measured value",
       50,
       {{"GY_ALAP_MAX", "3"}, {"G_ALAP", ","}},
       false,
       false,
       false,
       kNeedMeasurement},
      {"a measured 0 is given", 50, {{"F_ALAP_MIN", "1"}, {"N_ALAP", "0"}}, false, true, true, ""},
      {"a type no category carries", 51, {{"N_ALAP", "5"}, {"F_ALAP_MIN", "1"}}, false, false, false, kUnknownType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    // The model carries type 50 alone, so type 51 is reported as unknown although a value and a
    // limit are both filled.
    ModelBuilder(m).MeasureType("1_1", 50, 1);
    SetData(m, c.values);
    ExpectTextCheck(c.ok, c.evaluate, c.added, [&](std::string& text, bool& evaluate) {
      // The check builds its field names from the root: GY_ALAP_MIN, GY_ALAP_MAX, F_ALAP_MIN and
      // F_ALAP_MAX for limits, N_ALAP and G_ALAP for values.
      return m.CheckMeasureTypeLimits(Id(c.mtip), "ALAP", c.dataEntryOnly, text, evaluate);
    });
  }
}

// Five quantities in four tests give twenty types. A type's position in its row, counted from 1,
// ends the field root: 45 is second in its row, so its fields are those of SZONDA_FESZ_UGRAS_2.
TEST(CheckLambdaProbeLimits, EachOfTheTwentyTypesChecksItsOwnFieldRoot) {
  struct Row {
    int ids[4];
    const char* root;
  };
  // The ids follow no even step, for example 40, 44, 65, 70, so they have to be listed and cannot
  // be computed from the test number.
  const Row rows[] = {{{40, 44, 65, 70}, "TESZT_FORDULATSZAM_"},
                      {{41, 45, 66, 71}, "SZONDA_FESZ_UGRAS_"},
                      {{42, 46, 67, 72}, "SZAMITOTT_LAMBDA_"},
                      {{43, 47, 68, 73}, "JEL_SZONDA_ARAM_"},
                      {{61, 62, 69, 74}, "SZONDA_FESZULTSEG_"}};
  for (const Row& row : rows)
    for (int test = 0; test < 4; ++test) {
      const std::string root = row.root + std::to_string(test + 1);
      SCOPED_TRACE(std::to_string(row.ids[test]) + " " + root);
      // A new model for each type keeps the fields of the type before from satisfying this one.
      QelMuszMap m;
      ModelBuilder(m).MeasureType("5_2", row.ids[test], 2);
      // The limit alone fails the evaluation under its own root only; with the value it passes.
      SetData(m, {{"GY_" + root + "_MIN", "1"}});
      std::string text;
      // Starting from true shows that the failing call clears the flag; the passing call below
      // must then set it again.
      bool evaluate = true;
      EXPECT_FALSE(m.CheckLambdaProbeLimits(Id(row.ids[test]), false, text, evaluate));
      EXPECT_FALSE(evaluate);
      EXPECT_EQ("A megadott határértékhez nem történt mérés! (Mérés " + std::to_string(row.ids[test]) + ")\r\n", text);
      // The limit set before stays in the model, so this value completes the pair.
      SetData(m, {{"N_" + root, "2"}});
      // Messages are appended, so the first one has to go before the second call can be compared
      // with an empty text.
      text.clear();
      EXPECT_TRUE(m.CheckLambdaProbeLimits(Id(row.ids[test]), false, text, evaluate));
      EXPECT_TRUE(evaluate);
      EXPECT_EQ("", text);
    }
}

// A lambda type that is hidden, or that the kind does not carry, passes silently with the flag set
// to false. An id outside the table passes too, but leaves the flag as the caller had it. Ids are
// compared exactly: Id(40) with a blank before or after it is already a foreign type.
TEST(CheckLambdaProbeLimits, HiddenAndForeignTypesAreLeftAlone) {
  struct Case {
    const char* name;
    std::string mtipId;
    std::string shown;
    bool flagBefore, ok, flagAfter;
  };
  // Foreign ids are tried with the flag both true and false, since one start value could not tell
  // "left alone" from "set to that value".
  const std::vector<Case> cases = {
      {"a hidden lambda type with values and no limits", Id(40), "0", true, true, false},
      {"a type outside the table keeps the flag true", Id(1), "1", true, true, true},
      {"a type outside the table keeps the flag false", Id(1), "1", false, true, false},
      {"a blank after the id is outside the table", Id(40) + " ", "1", true, true, true},
      {"a blank before the id is outside the table", " " + Id(40), "1", false, true, false},
      {"a lambda type the kind does not carry reads hidden", Id(44), "1", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    ModelBuilder(m).MeasureType("5_2", 40, 2).MeasureType("6_2", 1, 2);
    m.CreateValue("5_2", "LATHATO", "ERTEK") = c.shown;
    // Values without limits would give the missing-limit message if the check went on, so an
    // unchanged text shows that it stopped early.
    SetData(m, {{"N_TESZT_FORDULATSZAM_1", "800"}, {"N_TESZT_FORDULATSZAM_2", "800"}});
    std::string text = kPrior;
    bool evaluate = c.flagBefore;
    EXPECT_EQ(c.ok, m.CheckLambdaProbeLimits(c.mtipId, false, text, evaluate));
    EXPECT_EQ(c.flagAfter, evaluate);
    EXPECT_EQ(kPrior, text);
  }
}

// The same model is asked twice. In data entry the lone limit 0,8 passes with the flag cleared and
// no text; in the evaluation it is refused. The text needs no clearing between the calls because
// the first adds nothing.
TEST(CheckLambdaProbeLimits, AFactoryLimitWithoutValuePassesDataEntryAndFailsTheEvaluation) {
  QelMuszMap m;
  ModelBuilder(m).MeasureType("5_2", 45, 2);
  SetData(m, {{"GY_SZONDA_FESZ_UGRAS_2_MAX", "0,8"}});
  std::string text;
  bool evaluate = true;
  EXPECT_TRUE(m.CheckLambdaProbeLimits(Id(45), true, text, evaluate));
  EXPECT_FALSE(evaluate);
  EXPECT_EQ("", text);
  EXPECT_FALSE(m.CheckLambdaProbeLimits(Id(45), false, text, evaluate));
  EXPECT_EQ("A megadott határértékhez nem történt mérés! (Mérés 45)\r\n", text);
}

}  // namespace
