// The plausibility rules of the measurement map: fault memories per mode with their result fields,
// the B1 measuring mode and probe size, and the lambda-calculation condition per kind.
#include <gtest/gtest.h>

#include "EvalModel.h"

using namespace evaltest;
using modeltest::HungarianNumeric;

namespace {

// The closing line break belongs to the message. With faults in both memories the two texts simply
// follow each other, the normal one first.
const std::string kNormalFault = "A normál hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n";
const std::string kGasFault = "A gázos hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n";
const std::string kNone = "<nincs>";

// Some counts use a decimal comma, so the Hungarian number format must be active before the check
// runs. The assertion ends the test early if it is not, rather than letting "0,5" be judged under
// another format.
TEST(CheckFaultMemory, EachModeIsJudgedOnItsOwn) {
  HungarianNumeric hungarian;
  ASSERT_TRUE(hungarian.Active());
  struct Case {
    const char* name;
    Values values;
    bool ok;
    std::string added, normalEid, gasEid;
  };
  // Both result fields start as "x", a value the check does not write. A field that still holds
  // "x" afterwards shows that its mode was skipped for want of a count field.
  const Values results = {{"N_HIBATAROLO_HIBAK_EREDMENY_EID", "x"}, {"G_HIBATAROLO_HIBAK_EREDMENY_EID", "x"}};
  // A count above zero is a fault and gives Id(3), as with "2" or "0,5". Zero, an empty text, "-1"
  // and "abc" give Id(1). The modes do not wait for each other: with "4" for gas and no normal
  // count, the gas result becomes Id(3) and the normal one stays "x".
  const std::vector<Case> cases = {
      {"both empty memories", With(results, {{"N_HIBATAROLO_DB", "0"}, {"G_HIBATAROLO_DB", "0"}}), true, "", Id(1),
       Id(1)},
      {"a normal fault, gas count empty", With(results, {{"N_HIBATAROLO_DB", "2"}, {"G_HIBATAROLO_DB", ""}}), false,
       kNormalFault, Id(3), Id(1)},
      {"faults in both", With(results, {{"N_HIBATAROLO_DB", "1"}, {"G_HIBATAROLO_DB", "3"}}), false,
       kNormalFault + kGasFault, Id(3), Id(3)},
      {"0,5 is a fault", With(results, {{"N_HIBATAROLO_DB", "0,5"}, {"G_HIBATAROLO_DB", "0"}}), false, kNormalFault,
       Id(3), Id(1)},
      {"-1 and abc are none", With(results, {{"N_HIBATAROLO_DB", "-1"}, {"G_HIBATAROLO_DB", "abc"}}), true, "", Id(1),
       Id(1)},
      {"no normal count field: the gas mode is still checked", With(results, {{"G_HIBATAROLO_DB", "4"}}), false,
       kGasFault, "x", Id(3)},
      {"no gas count field: the normal mode is still checked", With(results, {{"N_HIBATAROLO_DB", "4"}}), false,
       kNormalFault, Id(3), "x"},
      {"neither count field", results, true, "", "x", "x"},
      {"result fields the kind lacks: the fault is still reported",
       {{"N_HIBATAROLO_DB", "1"}, {"G_HIBATAROLO_DB", "0"}},
       false,
       kNormalFault,
       kNone,
       kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    SetData(m, c.values);
    // The text starts with earlier content, so the comparison below also proves that the check
    // appends and does not overwrite what other checks reported.
    std::string text = kPrior;
    EXPECT_EQ(c.ok, m.CheckFaultMemory(text));
    EXPECT_EQ(kPrior + c.added, text);
    // In the last case the kind lacks the result fields, and the check must not create them:
    // reading them still gives "<nincs>".
    EXPECT_EQ(c.normalEid, Value(m, "N_HIBATAROLO_HIBAK_EREDMENY_EID"));
    EXPECT_EQ(c.gasEid, Value(m, "G_HIBATAROLO_HIBAK_EREDMENY_EID"));
  }
}

// One line covers both fields of a pair, so the factory and the regulation value being wrong
// together, as with C and D, still adds it once.
const std::string kMode = "A mérési módusz csak A vagy B értékű lehet!\r\n";
const std::string kSize = "A szonda méret csak 1 vagy 2 értékű lehet!\r\n";

// Two answers are told apart here. The returned flag says whether the values are acceptable, and
// "applied" is true only when the kind is B1 (kind 5) and its values passed. Another kind, or
// none, is accepted without being applied.
TEST(CheckMeasuringModeAndProbeSize, OnlyB1LimitsItsValues) {
  struct Case {
    const char* name;
    bool size;
    int kind;
    Values values;
    bool ok, applied;
    std::string added;
  };
  // Values are compared as text, not as numbers or without regard to case: "1.0", "01" and "a" are
  // refused although they resemble allowed values. Empty or absent fields pass, and one wrong
  // field of the pair is enough to refuse.
  const std::vector<Case> cases = {
      {"mode: kind 1 with X", false, 1, {{"GY_MERESI_MODUSZ", "X"}}, true, false, ""},
      {"mode: B1 with both empty", false, 5, {{"GY_MERESI_MODUSZ", ""}, {"F_MERESI_MODUSZ", ""}}, true, true, ""},
      {"mode: B1 without the fields", false, 5, {}, true, true, ""},
      {"mode: B1 with A and B", false, 5, {{"GY_MERESI_MODUSZ", "A"}, {"F_MERESI_MODUSZ", "B"}}, true, true, ""},
      {"mode: B1 with C and D, one message",
       false,
       5,
       {{"GY_MERESI_MODUSZ", "C"}, {"F_MERESI_MODUSZ", "D"}},
       false,
       false,
       kMode},
      {"mode: B1 with a lower-case a", false, 5, {{"GY_MERESI_MODUSZ", "a"}}, false, false, kMode},
      {"mode: B1 with a regulation AB",
       false,
       5,
       {{"GY_MERESI_MODUSZ", "A"}, {"F_MERESI_MODUSZ", "AB"}},
       false,
       false,
       kMode},
      {"mode: no kind loaded", false, 0, {{"GY_MERESI_MODUSZ", "C"}}, true, false, ""},
      {"size: B1 with 2 and 3, one message",
       true,
       5,
       {{"GY_SZONDA_MERET", "2"}, {"F_SZONDA_MERET", "3"}},
       false,
       false,
       kSize},
      {"size: B1 with 1.0", true, 5, {{"GY_SZONDA_MERET", "1"}, {"F_SZONDA_MERET", "1.0"}}, false, false, kSize},
      {"size: B1 with 01", true, 5, {{"F_SZONDA_MERET", "01"}}, false, false, kSize},
      {"size: B1 with 1 and 2", true, 5, {{"GY_SZONDA_MERET", "1"}, {"F_SZONDA_MERET", "2"}}, true, true, ""},
      {"size: kind 3 with 7", true, 3, {{"GY_SZONDA_MERET", "7"}}, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    // Kind 0 stands for a map with no kind loaded, so the builder is left out.
    if (c.kind != 0) ModelBuilder(m).Kind(Id(c.kind));
    SetData(m, c.values);
    ExpectTextCheck(c.ok, c.applied, c.added, [&](std::string& text, bool& applied) {
      return c.size ? m.CheckProbeSize(text, applied) : m.CheckMeasuringMode(text, applied);
    });
  }
}

// For kinds 2 and 3 one measurement id, normal or gas, is enough and the lambda mode is not
// needed. Kind 4 also needs the mode to be Id(2): with measurement "7", Id(1) and an empty mode
// both give false. Kinds 1 and 5 and a map without a kind answer false even with both ids and the
// mode set.
TEST(HasLambdaCheck, AMeasurementOfA2A3OrA4WithTheLambdaMode) {
  struct Case {
    const char* name;
    int kind;
    std::string normalId, gasId, lambdaMode;
    bool has;
  };
  const std::vector<Case> cases = {
      {"A3 without measurements", 3, "", "", Id(2), false},
      {"A3 with a gas measurement", 3, "", "8", "", true},
      {"A2 with a normal measurement", 2, "7", "", "", true},
      {"A4 with the lambda mode", 4, "7", "", Id(2), true},
      {"A4 with another mode", 4, "7", "", Id(1), false},
      {"A4 without a mode", 4, "7", "", "", false},
      {"A1", 1, "7", "8", Id(2), false},
      {"B1", 5, "7", "8", Id(2), false},
      {"no kind", 0, "7", "8", Id(2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    if (c.kind != 0) ModelBuilder(m).Kind(Id(c.kind));
    // An absent measurement is written as an empty field, so the check has to look at the content
    // and not just at the field's presence.
    SetData(m, {{"BELSO_MERESAZON", c.normalId},
                {"BELSO_MERESAZON_GAZOS", c.gasId},
                {"LAMBDA_SZONDA_MERESI_MOD_ID", c.lambdaMode}});
    EXPECT_EQ(c.has, m.HasLambdaCheck());
  }
}

}  // namespace
