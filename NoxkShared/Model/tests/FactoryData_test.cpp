// The factory-data code table in both directions: a block into catalogue lines under either
// source's codes, and a model's lines (factory and station values, either source, any order) into
// the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FactoryData.h"

namespace factory_data_test {

using Lines = std::vector<std::pair<int, std::string>>;

// Flattening to code and text pairs lets one EXPECT_EQ compare a whole list, so a wrong order or
// an extra line fails as well as a wrong text.
Lines Of(const TechnicalFactoryData& d, bool petrol, bool au) {
  Lines out;
  for (const SDataSt& l : FactoryDataLines(d, petrol, au)) out.emplace_back(l.NameCode, l.DataLine);
  return out;
}

// A line whose value is the catalogue's own (factory) or the station's.
AutoDataSt Factory(int code, const std::string& value) { return AutoDataSt{0, "", code, value, ""}; }
// A line carries both values side by side. The station's value wins unless it is empty: Own(55,
// "800", "820") reads as 820, Own(57, "0,5", "") as 0.5.
AutoDataSt Own(int code, const std::string& factory, const std::string& own) {
  return AutoDataSt{0, "", code, factory, own};
}

// A block idling from 800 to 900 with the two interval texts.
TechnicalFactoryData Idling(const char* ignition, const char* dwell) {
  TechnicalFactoryData d;
  d.idleSpeedMin = 800;
  d.idleSpeedMax = 900;
  // strcpy does not check the length, so the texts passed in must fit the block's arrays with
  // their closing zero.
  std::strcpy(d.ignitionAdvance, ignition);
  std::strcpy(d.dwellAngle, dwell);
  return d;
}

TEST(FactoryDataLines, TheExamplesOfBothSourcesAndBothFuelGroups) {
  TechnicalFactoryData petrol = Idling("8-12", "");
  petrol.idleCoMin = 0.5;
  petrol.idleCoMax = 1.5;
  EXPECT_EQ((Lines{{55, "800"}, {1055, "900"}, {33, "8"}, {1033, "12"}, {29, ""}, {57, "0.50"}, {1057, "1.50"}}),
            Of(petrol, true, false));
  EXPECT_EQ(
      (Lines{{2020, "800"}, {2520, "900"}, {2018, "8"}, {2518, "12"}, {2019, ""}, {2022, "0.50"}, {2522, "1.50"}}),
      Of(petrol, true, true));

  // Diesel idle speed has its own codes, 22 instead of 55 and 3020 instead of 2020, while the
  // interval texts keep the codes they have for petrol.
  TechnicalFactoryData diesel;
  diesel.engineTemperature = 80;
  diesel.idleSpeedMin = 750;
  diesel.idleSpeedMax = 850;
  EXPECT_EQ((Lines{{112, "80"}, {22, "750"}, {1022, "850"}, {33, ""}, {29, ""}}), Of(diesel, false, false));
  EXPECT_EQ((Lines{{3014, "80"}, {3020, "750"}, {3520, "850"}, {2018, ""}, {2019, ""}}), Of(diesel, false, true));
}

TEST(FactoryDataLines, IntervalTextsSplitAtTheirFirstDash) {
  struct Case {
    const char* text;
    Lines lines;
  };
  // Only the first dash splits, so "8-12-14" gives 8 and "12-14". An empty side gives no line:
  // "-12" has only its maximum under 1033. The wholly empty text is the exception and gives an
  // empty minimum line. Blanks around the dash stay in the parts.
  const Case cases[] = {
      {"10", {{33, "10"}}},
      {"-12", {{1033, "12"}}},
      {"8-", {{33, "8"}}},
      {"", {{33, ""}}},
      {" 8 - 12", {{33, " 8 "}, {1033, " 12"}}},
      {"8-12-14", {{33, "8"}, {1033, "12-14"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TechnicalFactoryData d;
    std::strcpy(d.ignitionAdvance, c.text);
    std::strcpy(d.dwellAngle, "");
    Lines expected = c.lines;
    expected.emplace_back(29, "");
    EXPECT_EQ(expected, Of(d, true, false));
  }
}

// clang-format off
TEST(FactoryDataLines, EveryGivenFieldInTheTablesOrderAndNoZeroField) {
  TechnicalFactoryData d;
  d.engineTemperature = -5;
  // A number counts as given when it differs from zero, not when it is positive: the -5 above is
  // written and this 0 leaves no line.
  d.idleHcMin = 0;
  d.idleHcMax = 120;
  d.raisedIdleSpeedMin = 2500;
  d.raisedIdleCoMax = 0.3;
  d.cutOffSpeedMax = 5200;
  d.speedHold = 2;
  d.conditioningTime = 10;
  d.opacityMin = 0.5;
  d.measuringMode = 'A';
  d.probeSize = 'K';
  d.lambdaMax = 1.03;
  d.calculatedLambdaMin = 0.97;
  // The order is the table's and not that of the codes: 505 comes after 1140. Speeds and
  // temperature are whole numbers, CO and HC have two decimals, opacity and the lambdas three.
  EXPECT_EQ((Lines{{64, "-5"}, {33, ""}, {29, ""}, {1060, "120.00"}, {138, "2500"}, {1139, "0.30"}, {1024, "5200"},
                   {139, "2.00"}, {501, "10.00"}, {115, "0.500"}, {140, "A"}, {141, "K"}, {1140, "1.030"},
                   {505, "0.970"}}),
            Of(d, true, false));
  EXPECT_EQ((Lines{{2014, "-5"}, {2018, ""}, {2019, ""}, {2544, "120.00"}, {2023, "2500"}, {2525, "0.30"},
                   {3530, "5200"}, {3031, "2.00"}, {2021, "10.00"}, {3035, "0.500"}, {3032, "A"}, {3029, "K"},
                   {2524, "1.030"}, {2040, "0.970"}}),
            Of(d, true, true));
}
// clang-format on

TEST(ReadFactoryData, StationValuesOverFactoryOnesWithDecimalCommas) {
  const std::vector<AutoDataSt> lines = {Own(55, "800", "820"), Factory(1055, "900"), Own(57, "0,5", ""),
                                         Factory(1057, "1,5"), Own(60, "", "")};
  // The source switch comes before the fuel switch here, the reverse of Of and FactoryDataLines.
  // Both are bool, so the compiler accepts them swapped.
  const TechnicalFactoryData d = ReadFactoryData(lines, false, true);
  EXPECT_EQ(820, d.idleSpeedMin);
  EXPECT_EQ(900, d.idleSpeedMax);
  EXPECT_DOUBLE_EQ(0.5, d.idleCoMin);
  EXPECT_DOUBLE_EQ(1.5, d.idleCoMax);
  EXPECT_EQ(0, d.idleHcMin);
  // The same codes mean diesel quantities for a diesel model.
  const TechnicalFactoryData diesel = ReadFactoryData({Factory(139, "2,5"), Factory(140, "A")}, false, false);
  // Code 139 depends on the fuel. Its maximum partner 1139 belongs to the raised idle CO of a
  // petrol model, but for diesel 139 fills the speed hold, so the CO minimum has to stay 0.
  EXPECT_DOUBLE_EQ(2.5, diesel.speedHold);
  EXPECT_EQ('A', diesel.measuringMode);
  EXPECT_EQ(0, diesel.raisedIdleCoMin);
  // AUDATA lines come over AUTODATA ones whatever their order.
  const TechnicalFactoryData both = ReadFactoryData({Factory(2020, "780"), Factory(55, "800")}, true, true);
  // The AUDATA line stands first in the list and still wins, so the result does not come from the
  // last line overwriting the earlier one.
  EXPECT_EQ(780, both.idleSpeedMin);
}

TEST(ReadFactoryData, IntervalPartsAreJoinedWhateverTheLinesOrder) {
  struct Case {
    const char* name;
    std::vector<AutoDataSt> lines;
    bool au;
    std::string ignition;
    std::string dwell;
  };
  const std::string long16(16, '1');
  // The parts are collected by code before they are joined. A lone maximum keeps its dash, giving
  // "-12", and drops the other source's minimum 5. The cut case has 16 characters, the dash and 13
  // more, which makes 30.
  const Case cases[] = {
      {"AUDATA in order", {Factory(2018, "8"), Factory(2518, "12")}, true, "8-12", ""},
      {"AUDATA maximum first", {Factory(2518, "12"), Factory(2018, "8")}, true, "8-12", ""},
      {"AUTODATA maximum first", {Factory(1029, "52"), Factory(29, "48")}, false, "", "48-52"},
      {"the other source's parts are not joined", {Factory(33, "5"), Factory(2518, "12")}, true, "-12", ""},
      {"AUDATA parts of an AUTODATA model", {Factory(2018, "8"), Factory(2518, "12")}, false, "", ""},
      {"a join cut at 30 characters",
       {Factory(2018, long16), Factory(2518, long16)},
       true,
       long16 + "-" + std::string(13, '1'),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TechnicalFactoryData d = ReadFactoryData(c.lines, c.au, true);
    EXPECT_EQ(c.ignition, d.ignitionAdvance);
    EXPECT_EQ(c.dwell, d.dwellAngle);
  }
}

TEST(ReadFactoryData, ABlockReadBackWritesTheSameLines) {
  TechnicalFactoryData d = Idling("8-12", "48-52");
  d.lambdaMin = 0.97;
  for (bool au : {false, true}) {
    SCOPED_TRACE(au ? "AUDATA" : "AUTODATA");
    std::vector<AutoDataSt> lines;
    for (const SDataSt& l : FactoryDataLines(d, true, au)) lines.push_back(Factory(l.NameCode, l.DataLine));
    // The lines are compared instead of the blocks, so the doubles are judged by their written
    // decimals: 0.97 goes out as "0.970" and has to come back as the same text.
    EXPECT_EQ(Of(d, true, au), Of(ReadFactoryData(lines, au, true), true, au));
  }
}

}  // namespace factory_data_test
