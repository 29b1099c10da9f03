// The two-stroke frame's plain rules and the shared instrument choice, without a station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstrumentSerialCases.h"
#include "TwoStrokeCore.h"

namespace {

// Pads the decimal of n on the left with zeros to 23 characters, so 7 becomes 22 zeros and a 7.
// The pad length is an unsigned difference and must not go below zero; an int prints in at most 11
// characters, so it can't.
std::string Code23(int n) {
  std::string text = std::to_string(n);
  return std::string(23 - text.size(), '0') + text;
}

TEST(TwoStrokeRules, TwoStrokeVehiclesAreThePetrolOnesOfTheFivePairsExactly) {
  struct Case {
    const char* name;
    std::string ha, mkk, bes;
    bool twoStroke;
  };
  // The refused rows each break one thing. 20 and 2, or 16 and 5, are halves of valid pairs but
  // not of the same one, so testing the two ids separately would let them through. "16" and the
  // trailing blank show that whole strings are compared, not numbers.
  const std::vector<Case> cases = {
      {"7/5", Code23(1), Code23(7), Code23(5), true},
      {"16/2", Code23(1), Code23(16), Code23(2), true},
      {"20/1", Code23(1), Code23(20), Code23(1), true},
      {"20/12", Code23(1), Code23(20), Code23(12), true},
      {"20/15", Code23(1), Code23(20), Code23(15), true},
      {"20/2 is no pair", Code23(1), Code23(20), Code23(2), false},
      {"16/5 is no pair", Code23(1), Code23(16), Code23(5), false},
      {"diesel", Code23(2), Code23(16), Code23(2), false},
      {"a shorter id", Code23(1), "16", Code23(2), false},
      {"a trailing blank", Code23(1), Code23(16) + " ", Code23(2), false},
      {"nothing", "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.twoStroke, twostroke::IsTwoStrokePair(c.ha, c.mkk, c.bes));
  }
}

TEST(TwoStrokeRules, TheFirstRegistrationShowsAsYearMonthDay) {
  // Characters 1-4, 5-6 and 7-8 are joined by dots and the rest is dropped. Short input leaves its
  // parts empty but keeps both dots.
  EXPECT_EQ("2004.03.15", twostroke::FirstRegistrationText("20040315"));
  EXPECT_EQ("2004.03.15", twostroke::FirstRegistrationText("20040315123000"));
  EXPECT_EQ("2004..", twostroke::FirstRegistrationText("2004"));
  EXPECT_EQ("..", twostroke::FirstRegistrationText(""));
}

TEST(TwoStrokeRules, AResultStepsOneZeroTwoOne) {
  std::vector<int> steps = {1};
  for (int i = 0; i < 4; ++i) steps.push_back(twostroke::NextSubjResult(steps.back()));
  EXPECT_EQ((std::vector<int>{1, 0, 2, 1, 0}), steps);
}

TEST(TwoStrokeRules, ASortedListKeepsEachItemsNumberAndPutsEqualTextsInArrivalOrder) {
  twostroke::ListState list{true};
  const auto before = [](const std::string& a, const std::string& b) { return a < b; };
  list.Add("Kiss Anna", 0, before);
  list.Add("Bíró Béla", 1, before);
  list.Add("Kiss Anna", 2, before);
  // The choice is now the first "Kiss Anna", number 0. "Aba" goes in front of it, so the index has
  // to move from 1 to 2.
  list.index = 1;
  list.Add("Aba", 3, before);
  ASSERT_EQ(4u, list.items.size());
  EXPECT_EQ(2, list.index) << "inserting before the choice keeps the chosen item";
  EXPECT_EQ(0, list.Number());
  EXPECT_EQ(2, list.IndexOfNumber(0));
  EXPECT_EQ(3, list.IndexOfNumber(2));
  EXPECT_EQ(-1, list.IndexOfNumber(7));
  list.index = -1;
  EXPECT_EQ(-1, list.Number());
  EXPECT_EQ("", list.Text());
}

TEST(InstrumentChoice, OffersSerialsInByteOrderAndThePlaceholderLast) {
  qeltest::ExpectInstrumentSerialChoice(QelMuszMap::ChooseInstrumentSerial);
}

}  // namespace
