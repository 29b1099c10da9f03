// The frame's widget-free rules: the kind table, header completeness, the ignition-timing rule,
// the odometer check and the two text rewrites of a grid cell.
#include <gtest/gtest.h>

#include <string>

#include "DbIds/FixedIds.h"

#include "MuszerTanRules.h"

namespace {

using namespace muszertan;

// A middle dot (one byte of the system's code page) stands for a blank in the cases below.
std::string Blanks(std::string text) {
  // The dots keep blanks visible and countable in the tables. "12,··" stands for 12, a comma and
  // two blanks, and the expected texts are converted in the same way before they are compared.
  for (char& c : text)
    if (c == '\xB7') c = ' ';
  return text;
}

TEST(MuszerTanRules, EachKnownKindBringsItsControlsAndHelpAndOthersChangeNothing) {
  struct Case {
    const char* kind;
    bool known, lambda, smoke, ignition, alternative;
    int help;
  };
  const Case cases[] = {
      {"00000000000000000000001", true, false, false, true, false, 4100},
      {"00000000000000000000002", true, false, false, true, false, 4200},
      {"00000000000000000000003", true, false, false, true, true, 4200},
      {"00000000000000000000004", true, true, false, false, false, 4300},
      {"00000000000000000000005", true, false, true, false, true, 4000},
      {"00000000000000000000006", false, false, false, false, false, 1},
      {"", false, false, false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    KindControls controls;
    // Set to a value that no known kind uses, so a help context of 1 after the call shows that an
    // unknown kind wrote nothing there.
    controls.helpContext = 1;
    EXPECT_EQ(c.known, KindControlsOf(c.kind, controls));
    EXPECT_EQ(c.lambda, controls.lambdaProbe);
    EXPECT_EQ(c.smoke, controls.smokeAndRpm);
    EXPECT_EQ(c.ignition, controls.ignitionBox);
    EXPECT_EQ(c.alternative, controls.alternativeText);
    EXPECT_EQ(c.help, controls.helpContext);
  }
}

TEST(MuszerTanRules, TheHeaderIsCompleteOnlyWithEveryChoiceItsKindNeeds) {
  HeaderChoices full;
  // Holds what every kind needs, while the kind's id and the special choices are left to the
  // cases. Kind 5 needs the smoke class and the special rpm together, kind 4 needs a lambda mode,
  // and choices that belong to another kind do not make up for a missing one.
  full.odometer = "123";
  full.issuer = full.kind = full.dataSource = true;
  struct Case {
    const char* name;
    void (*change)(HeaderChoices&);
    bool complete;
  };
  // clang-format off
  const Case cases[] = {
      {"kind 1 with issuer, kind, source and odometer", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA1; }, true},
      {"empty odometer", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA1; c.odometer.clear(); }, false},
      {"no issuer", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA1; c.issuer = false; }, false},
      {"no kind", [](HeaderChoices& c) { c.kind = false; }, false},
      {"no data source", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA1; c.dataSource = false; }, false},
      {"kind 5 with the smoke class only", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kB1; c.smokeClass = true; }, false},
      {"kind 5 with the special rpm only", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kB1; c.specRpm = true; }, false},
      {"kind 5 with both", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kB1; c.smokeClass = c.specRpm = true; }, true},
      {"kind 4 without a lambda mode", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA4; c.smokeClass = c.specRpm = true; },
       false},
      {"kind 4 with a lambda mode", [](HeaderChoices& c) { c.tafId = ids::noxkmuszer::TAN_FAJTA::kA4; c.lambdaMode = true; }, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so nothing it sets or clears reaches the next case.
    HeaderChoices choices = full;
    c.change(choices);
    EXPECT_EQ(c.complete, IsHeaderComplete(choices));
  }
}

TEST(MuszerTanRules, IgnitionModeAndPlaceMustAgreeOnBeingMeasurable) {
  const std::string no = ids::noxkmuszer::ALAPELOGYUJTAS_ERTEK::kNotMeasurable, yes = "00000000000000000000001";
  const std::string first = "Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!";
  const std::string second = "Nem mérhető alapelőgyújtás hely esetén az alapelőgyújtás sem mérhető!";
  struct Case {
    std::string mode, place;
    bool ok;
    std::string message;
  };
  // An empty id counts as a side that is not "not measurable": paired with the not measurable id
  // it is refused, while two empty ids pass. The message depends on which side is not measurable,
  // the mode giving the first text and the place the second.
  const Case cases[] = {
      {no, yes, false, first}, {no, "", false, first},   {yes, no, false, second}, {"", no, false, second},
      {no, no, true, "kept"},  {yes, yes, true, "kept"}, {"", "", true, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + "/" + c.place);
    // The preset text shows that an accepted pair leaves the caller's message untouched.
    std::string message = "kept";
    EXPECT_EQ(c.ok, CheckIgnitionModeAndPlace(c.mode, c.place, message));
    EXPECT_EQ(c.message, message);
  }
}

TEST(MuszerTanRules, TheOdometerTakesBlanksOrAWholeNumberFromZero) {
  // Blanks are allowed around the number but not inside it, so " 12 " passes and "1 2" does not. A
  // sign or a decimal comma is refused as well.
  const std::pair<const char*, bool> cases[] = {{"", true},         {"   ", true}, {"0", true},    {" 12 ", true},
                                                {"12345678", true}, {"-1", false}, {"1 2", false}, {"1,5", false}};
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ok, IsOdometerText(text));
  }
}

// A number or range mask reads the text as typed into the mask's form (what it cannot read stays
// as typed); without one the digits are packed to the commas and the interval's halves completed.
TEST(MuszerTanRules, ANumberCellIsReadIntoItsMaskAndAnyOtherPackedAndCompleted) {
  struct Case {
    const char* text;
    const char* mask;
    const char* expected;
  };
  // With a mask, blanks are dropped and the fraction is then filled from the right: in "··,·5" the
  // integer becomes 0 and the fraction 5 becomes 50, giving "0,50" and not "0,05". The mask sets
  // the number of decimals, so "12,··" gives "12,00" under "99,99" but "12,0" under "99999,9". A
  // point is read as a comma, and "1x,5" stays as typed. Without a mask "-·5,··" only gets a zero
  // after its comma and keeps its other blanks.
  const Case cases[] = {
      {"·5,·3-·7,··", "99,99-99,99", "5,30-7,00"},
      {"12,··", "99,99", "12,00"},
      {"··,·5", "99,99", "0,50"},
      {"12,·-3,··", "99,9-9,99", "12,0-3,00"},
      {"---", "99,99-99,99", "---"},
      {"·,5-··,5", "9,9-99,9", "0,5-0,5"},
      {"0.1-0.3", "9,99-9,99", "0,10-0,30"},
      {"1x,5", "99,99", "1x,5"},
      {"-·5,··", "", "-·5,0·"},
      {"·5,·3", "", "·5,·3"},
      {"12,··", "99999,9", "12,0"},
      {"", "99,99", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Blanks(c.expected), NormalizeCellText(Blanks(c.text), c.mask));
  }
}

TEST(MuszerTanRules, ANumberGetsTheZerosItsIntegerAndFractionLack) {
  // A zero takes the place of a blank and is not inserted, so the length stays the same. "··,··"
  // becomes "·0,0·": the blank just before the comma and the one just after it are filled, the
  // outer ones stay. ",5" has no blank to fill, "12,·" with a single blank after the comma is left
  // alone, and so is "1,·5", where a digit follows the blank.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"12,··", "12,0·"}, {"12,·", "12,·"}, {"·,5", "0,5"}, {",5", ",5"},
      {"··,··", "·0,0·"}, {"12", "12"},       {"1,·5", "1,·5"}, {"·", "·"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Blanks(expected), NormalizeNumberText(Blanks(text)));
  }
}

}  // namespace
