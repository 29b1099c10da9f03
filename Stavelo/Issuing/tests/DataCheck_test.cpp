// The value checks without a station: intervals by mask, the limit pair, every check code of a
// measured value against a single number, an interval or a text, and the message table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utanusitvanybase.h"

namespace datacheck_test {

// Feeds texts and input masks to a DataCheck and compares the bounds, codes and messages that come
// back. Item builds the TMeresItem from which the checks take their masks: the factory mask goes
// into two fields, the value mask into the next, and the last argument can switch the checks off.
// The parsing cases fix how dashes and commas are read, and the later tests build on that reading
// for limits, measured values and gas values. One const DataCheck serves all cases of a test.
TMeresItem Item(const char* factory, const char* value, bool enabled = true) {
  return TMeresItem{"00000000000000000000001", factory, factory, value, enabled};
}

// The kind is 0 for a number, 1 for an interval and 2 for a text. -5 gives an empty low and a high
// of 5, so a leading dash means a missing lower bound and not a minus sign. Only the first comma
// becomes a point, which turns 1,2,3 into 1.2,3.
TEST(DataCheck, ParseIntervalReadsANumberAnIntervalOrAText) {
  struct Case {
    const char* name;
    const char* mask;
    const char* text;
    bool ok;
    const char* low;
    const char* high;
    int kind;
  };
  const std::vector<Case> cases = {
      {"a number with a comma", "0,00;1;_", "4,5", true, "4.5", "", 0},
      {"an interval", "0,00-0,00;1;_", "0,97-1,03", true, "0.97", "1.03", 1},
      {"a reversed interval", "0,00-0,00;1;_", "2,5-1,5", false, "2.5", "1.5", 1},
      {"a leading dash: from 0", "0000;1;_", "-5", true, "", "5", 1},
      {"a text under a c mask", "ccc;1;_", "a,b", true, "a,b", "", 2},
      {"a text under an L mask", ">L<;1;_", "A", true, "A", "", 2},
      {"only the first comma", "0,00;1;_", "1,2,3", true, "1.2,3", "", 0},
  };
  const DataCheck check;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outputs start with values that no case expects, so one left unwritten fails the case,
    // also where the result is false.
    std::string low = "x", high = "x";
    int kind = -1;
    EXPECT_EQ(c.ok, check.ParseInterval(c.mask, c.text, low, high, kind));
    EXPECT_EQ(c.low, low);
    EXPECT_EQ(c.high, high);
    EXPECT_EQ(c.kind, kind);
  }
}

// The result 1 points to the first text and 2 to the second. In the last call both texts are
// reversed, yet the disabled item gives 0.
TEST(DataCheck, TheIntervalPairNamesTheTextThatIsNoLimit) {
  const DataCheck check;
  const TMeresItem item = Item("0,00-0,00;1;_", "0,00;1;_");
  EXPECT_EQ(0, check.CheckIntervalPair("1-2", "0,5-1", item));
  EXPECT_EQ(1, check.CheckIntervalPair("2-1", "0,5-1", item));
  EXPECT_EQ(2, check.CheckIntervalPair("1-2", "1-0,5", item));
  EXPECT_EQ(0, check.CheckIntervalPair("2-1", "1-0,5", Item("0,00-0,00;1;_", "0,00;1;_", false)));
}

TEST(DataCheck, AMeasuredValueGetsTheCodeOfTheFirstFailingTest) {
  struct Case {
    const char* name;
    const char* factory;
    const char* limit;
    const char* measured;
    const char* gas;
    // Relation 2 takes the limit as a maximum, 0 as a minimum and 1 asks for equality.
    int type, relation;
    bool gasOptions;
    bool enabled;
    const char* valueMask;
    int code;
  };
  const char* num = "0,00;1;_";
  const char* text = ">L<;1;_";
  // Against 1-4 a gas value of 0,5 gets code 8 under type 1. Under type 2 with the gas options on,
  // the gas is held against the measured value instead: 3,5 over 3,0 gives 10 although it lies
  // inside 1-4, and 0,5 passes.
  const std::vector<Case> cases = {
      {"no limit in either column", "---", "---", "1", "", 0, 2, false, true, num, 17},
      {"both empty", "", "", "1", "", 0, 2, false, true, num, 17},
      {"the limit column when the factory one is empty", "", "4,5", "4,6", "", 0, 2, false, true, num, 13},
      {"a reversed factory interval, good limit", "2,5-1,5", "3", "2", "", 0, 2, false, true, num, 1},
      {"a disabled item passes", "2,5-1,5", "", "9", "", 0, 2, false, false, num, 0},
      {"a maximum met exactly", "4,5", "", "4,5", "", 0, 2, false, true, num, 0},
      {"above a maximum", "4,5", "", "4,6", "", 0, 2, false, true, num, 13},
      {"below a minimum", "50", "", "45", "", 0, 0, false, true, num, 14},
      {"a minimum met", "50", "", "50", "", 0, 0, false, true, num, 0},
      {"an empty measured value reads 0", "80", "", "", "", 0, 0, false, true, num, 14},
      {"not equal", "3", "", "4", "", 0, 1, false, true, num, 15},
      {"an interval: above", "0,97-1,03", "", "1,04", "", 0, 2, false, true, num, 7},
      {"an interval: below", "0,97-1,03", "", "0,96", "", 0, 0, false, true, num, 6},
      {"an interval: the bound passes", "0,97-1,03", "", "0,97", "", 0, 0, false, true, num, 0},
      {"gas below an interval", "1-4", "", "2", "0,5", 1, 2, false, true, num, 8},
      {"gas above an interval", "1-4", "", "2", "5", 1, 2, false, true, num, 9},
      {"gas above measured", "1-4", "", "3,0", "3,5", 2, 2, true, true, num, 10},
      {"no lower gas bound", "1-4", "", "3,0", "0,5", 2, 2, true, true, num, 0},
      {"gas below a minimum", "2", "", "3", "1", 1, 0, false, true, num, 11},
      {"gas above a maximum", "2", "", "1", "3", 1, 2, false, true, num, 10},
      {"gas not equal", "2", "", "2", "3", 1, 1, false, true, num, 12},
      {"a single number, gas above measured", "9", "", "3", "4", 2, 2, true, true, num, 10},
      {"a text compared exactly", "A", "", "a", "", 0, 1, false, true, text, 15},
      {"a text only under relation 1", "A", "", "a", "", 0, 2, false, true, text, 0},
      {"a gas text", "A", "", "A", "B", 1, 1, false, true, text, 12},
      {"a reversed measured interval", "9", "", "5-1", "", 0, 2, false, true, num, 3},
      {"a reversed gas interval", "9", "", "1", "5-1", 2, 2, false, true, num, 4},
      {"a measured value with a leading dash reads from 0", "9", "", "-5", "", 0, 2, false, true, num, 0},
  };
  const DataCheck check;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This compares pointers, not characters. It holds because the text cases store the variable
    // text itself; a case with its own literal could get the interval mask.
    TMeresItem item = Item(c.valueMask == text ? text : "0,00-0,00;1;_", c.valueMask, c.enabled);
    EXPECT_EQ(c.code, check.CheckMeasuredAndGasValue(c.factory, c.limit, c.measured, c.gas, item, c.type, c.relation,
                                                     c.gasOptions, c.gasOptions));
  }
}

// The %s stays in the returned text as the slot for the item's name. A code past the table, such
// as 18, gives an empty text and not null.
TEST(DataCheck, EveryCodeHasItsMessage) {
  EXPECT_STREQ("", DataCheck::Message(0));
  EXPECT_STREQ("A gyári intervallum rosszul van megadva! ( %s )", DataCheck::Message(1));
  EXPECT_STREQ("Túl nagy a gáz érték! ( %s )", DataCheck::Message(10));
  EXPECT_STREQ("Nincs megadva határérték! ( %s )", DataCheck::Message(17));
  EXPECT_STREQ("", DataCheck::Message(18));
}

}  // namespace datacheck_test
