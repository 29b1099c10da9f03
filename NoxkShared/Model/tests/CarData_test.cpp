// The car-data limits through a recording fake link: the source by the model's answer, the fuel
// group of the kind, the fields that take part, the write-back queue and the values read in, the
// lambda mode, item code 0, and exceptions passing with the map unchanged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "EvalModel.h"

using evaltest::Value;
using modeltest::Id;
using modeltest::ModelBuilder;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace car_data_test {

// Stands in for the car-data link, so the tests can set the lines it returns and see what the map
// asks and writes back. The CarData fixture hooks it into a map for vehicle GJ1 of kind 1, and
// Field and Old fill the map's values. Saving fetches the lines, asks for the model and hands over
// a queue of differing values; reading fetches the lines and puts their texts into the map. A line
// and a field meet through an item code, which follows from source, fuel group and field name.
class FakeLink : public Abs2kdb {
public:
  void GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& out, bool onlyFilled) override {
    // The text also records the flag and whether the list came in filled, so comparing the calls
    // checks the arguments too. It is noted before the throw, so a failing call is still seen.
    calls.push_back("GetDataList " + vehicleId + (onlyFilled ? " 1" : " 0") + (out.empty() ? "" : " nem ures"));
    if (throwOnGet) throw std::runtime_error("adatbazis hiba");
    out = lines;
  }
  int SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& values) override {
    calls.push_back("SetDataList " + vehicleId);
    // Kept before the throw, so a test can look at the queue even when the write fails.
    stored = values;
    if (throwOnSet) throw std::runtime_error("ADATANUM");
    return 0;
  }
  bool IsAUModell(const std::string& vehicleId) override {
    calls.push_back("IsAUModell " + vehicleId);
    return au;
  }
  std::vector<std::string> calls;
  std::vector<AutoDataSt> lines;
  std::vector<SDataSt> stored;
  bool au = false, throwOnGet = false, throwOnSet = false;
};

// Saving compares a field with the own text, while reading prefers the own text and falls back on
// the factory text when own is empty.
AutoDataSt Line(int code, const std::string& factory, const std::string& own) {
  return {0, "tetel", code, factory, own};
}

using Queue = std::vector<std::pair<int, std::string>>;
// Turns the queue into plain pairs in their stored order, so one comparison covers codes, values,
// order and repeats.
Queue Stored(const FakeLink& link) {
  Queue q;
  for (const SDataSt& s : link.stored) q.emplace_back(s.NameCode, s.DataLine);
  return q;
}

class CarData : public ::testing::Test {
protected:
  CarData() {
    map.CarDataLink = &link;
    map.SetVehicleId("GJ1");
    ModelBuilder(map).Kind(Id(1));
  }
  // The type decides whether the field takes part outside the lambda mode: 2 and 3 do, 1 does not.
  void Field(const std::string& name, int type, const std::string& value) {
    ModelBuilder(map).DataField(name, type, value);
  }
  // Fields of the given types holding "regi", the value a reading overwrites or keeps.
  void Old(std::initializer_list<std::pair<const char*, int>> fields) {
    for (const auto& [name, type] : fields) Field(name, type, "regi");
  }
  QelMuszMap map;
  FakeLink link;
};

TEST_F(CarData, WithoutALinkNothingIsCalledOrChanged) {
  map.CarDataLink = nullptr;
  Field("GY_ALAPELOGYUJTAS_MIN", 2, "10");
  // A copy taken first, so that both the values and the list of marks can be compared after the
  // three calls.
  const ModelMap before = map;
  map.SaveCarDataLimits();
  map.ApplyLambdaCarDataLimits(false);
  map.ApplyLambdaCarDataLimits(true);
  EXPECT_TRUE(link.calls.empty());
  EXPECT_EQ(*before.FindKey("ADATOK", "ERTEKEK"), *map.FindKey("ADATOK", "ERTEKEK"));
  EXPECT_EQ(*before.FindKey("ELLENORIZENDO", "HASHMARK"), *map.FindKey("ELLENORIZENDO", "HASHMARK"));
}

TEST_F(CarData, TheWriteBackQueuesDifferingValuesInNameAndLineOrder) {
  Field("GY_ALAPELOGYUJTAS_MIN", 2, "10");
  Field("GY_ALAPELOGYUJTAS_MAX", 3, "12,5 ");  // as a reading leaves it
  Field("GY_ALAPJARAT_MIN", 2, "700");
  Field("GY_ALAPJARATI_FORDULATSZAM_MIN", 3, "800");
  Field("GY_ZARASSZOG_MIN", 1, "5");  // type 1 never takes part
  Field("GY_ZARASSZOG_MAX", 2, "1.2.3");
  Field("GY_ALAPJARATI_CO_MIN", 2, "");
  Field("GY_MOTORHOMERSEKLET", 2, "80");
  Field("GY_GYORSITASOK_SZAMA_MIN", 2, "4");  // no item: code 0
  // Each line is compared as text with each field of its code, and each difference is queued. Code
  // 55 has own values 700 and 701: the field with 800 differs from both and is queued twice, the
  // one with 700 only once. For code 64, "80" differs from "" and from "80 ", and the equal
  // factory text doesn't count. "1.2.3" also differs from "1,2,3", as no separator is converted
  // here.
  link.lines = {Line(33, "9", "8"), Line(1033, "", "12,5 "), Line(55, "", "700"), Line(55, "x", "701"),
                Line(29, "", "1"),  Line(1029, "", "1,2,3"), Line(57, "", "0,5"), Line(64, "80", ""),
                Line(0, "", "own"), Line(64, "", "80 ")};
  const ModelMap before = map;
  map.SaveCarDataLimits();
  EXPECT_EQ((std::vector<std::string>{"GetDataList GJ1 0", "IsAUModell GJ1", "SetDataList GJ1"}), link.calls);
  // "I" sorts before "_": the idle-speed minimum comes before the idle minimum.
  // "I" sorts before "_": the idle-speed minimum comes before the idle minimum; "12,5 " keeps its
  // blank and so equals its own value.
  EXPECT_EQ(
      (Queue{{33, "10"}, {57, ""}, {55, "800"}, {55, "800"}, {55, "700"}, {64, "80"}, {64, "80"}, {1029, "1.2.3"}}),
      Stored(link));
  EXPECT_EQ(*before.FindKey("ADATOK", "ERTEKEK"), *map.FindKey("ADATOK", "ERTEKEK"));
}

// Kinds 1, 13 and 15 give group B, the other cases D. The kind is matched as its full padded text,
// so "1" or a trailing blank falls to D as well.
TEST_F(CarData, TheSourceFollowsTheModelAndTheGroupTheKind) {
  struct Case {
    const char* name;
    std::string kind;
    bool au;
    const char* source;
    const char* group;
  };
  const std::vector<Case> cases = {
      {"kind 1, workshop model without AU data", Id(1), false, "AUTODATA", "B"},
      {"kind 1, AU model", Id(1), true, "AUDATA", "B"},
      {"kind 13", Id(13), false, "AUTODATA", "B"},
      {"kind 15", Id(15), false, "AUTODATA", "B"},
      {"kind 5", Id(5), false, "AUTODATA", "D"},
      {"kind 16", Id(16), true, "AUDATA", "D"},
      {"empty kind", "", false, "AUTODATA", "D"},
      {"a short form of kind 1", "1", false, "AUTODATA", "D"},
      {"kind 1 with a trailing blank", Id(1) + " ", false, "AUTODATA", "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    FakeLink l;
    m.CarDataLink = &l;
    ModelBuilder(m).Kind(c.kind).DataField("GY_MOTORHOMERSEKLET", 2, "90");
    const int code = m.CarDataCode(c.source, c.group, "GY_MOTORHOMERSEKLET");
    // Code 0 stands for no item and would match no line, so the case needs a real code. The line
    // carries the code of the expected source and group, and the map has to arrive at the same
    // one.
    ASSERT_NE(0, code);
    l.au = c.au;
    l.lines = {Line(code, "", "80")};
    m.SaveCarDataLimits();
    EXPECT_EQ((Queue{{code, "90"}}), Stored(l));
    m.ApplyLambdaCarDataLimits(false);
    // The fake doesn't change its lines on a write, so reading brings the own value 80 back over
    // the 90.
    EXPECT_EQ("80", Value(m, "GY_MOTORHOMERSEKLET"));
  }
}

TEST_F(CarData, ReadingFillsCheckedFieldsOfTypesTwoAndThree) {
  Old({{"GY_ALAPELOGYUJTAS_MIN", 2},
       {"GY_ALAPELOGYUJTAS_MAX", 3},
       {"GY_ALAPJARATI_CO_MIN", 2},
       {"GY_ALAPJARATI_CO_MAX", 2},
       {"GY_ZARASSZOG_MIN", 1},
       {"GY_ZARASSZOG_MAX", 2},
       {"GY_ALAPJARAT_MIN", 3},
       {"GY_SZAMITOTT_LAMBDA_1_MIN", 2},
       {"GY_GYORSITASOK_SZAMA_MIN", 2}});
  for (const char* f : {"GY_ALAPELOGYUJTAS_MIN", "GY_ZARASSZOG_MIN", "GY_ALAPJARAT_MIN"}) map.SetHashMark(f, true);
  // A text is taken up to and including its first blank, and each dot becomes a comma: "12.5 V"
  // gives "12,5 ", and " 1.5" gives just " ". For 1033 the own text beats the factory 9. Two empty
  // texts, as for 1029, still overwrite the old value, and of two lines with code 55 the later one
  // stays.
  link.lines = {Line(33, "12.5 V", ""), Line(1033, "9", "0.45 V"), Line(57, " 1.5", ""), Line(1057, "1.2.3", ""),
                Line(29, "7", ""),      Line(1029, "", ""),        Line(55, "1", ""),    Line(55, "2", ""),
                Line(505, "0.9", ""),   Line(0, "semmi", "")};
  map.ApplyLambdaCarDataLimits(false);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"GY_ALAPELOGYUJTAS_MIN", "12,5 "}, {"GY_ALAPELOGYUJTAS_MAX", "0,45 "},   {"GY_ALAPJARATI_CO_MIN", " "},
      {"GY_ALAPJARATI_CO_MAX", "1,2,3"},  {"GY_ZARASSZOG_MIN", "regi"},         {"GY_ZARASSZOG_MAX", ""},
      {"GY_ALAPJARAT_MIN", "2"},          {"GY_SZAMITOTT_LAMBDA_1_MIN", "0,9"}, {"GY_GYORSITASOK_SZAMA_MIN", "regi"}};
  for (const auto& [field, value] : expected) {
    SCOPED_TRACE(field);
    EXPECT_EQ(value, map.CreateValue("ADATOK", "ERTEKEK", field));
  }
  // Filling a field takes its mark away; the type 1 field was not filled, so it keeps its mark.
  EXPECT_FALSE(map.IsHashMarked("GY_ALAPELOGYUJTAS_MIN"));
  EXPECT_TRUE(map.IsHashMarked("GY_ZARASSZOG_MIN"));
  EXPECT_FALSE(map.IsHashMarked("GY_ALAPJARAT_MIN"));
}

TEST_F(CarData, TheLambdaModeTriesTheSevenLimitsLineByLine) {
  // Checked lists and types play no part: the lambda limits are registered with type 1 or not at all.
  Old({{"GY_SZAMITOTT_LAMBDA_1_MIN", 1},
       {"GY_SZAMITOTT_LAMBDA_1_MAX", 1},
       {"GY_SZONDA_FESZULTSEG_1_MAX", 1},
       {"GY_JEL_SZONDA_ARAM_1_MIN", 1},
       {"GY_ALAPELOGYUJTAS_MIN", 2}});
  map.SetHashMark("GY_SZAMITOTT_LAMBDA_1_MIN", true);
  // The model is not AU, so code 2040, which belongs to the AUDATA source, fills nothing. Code
  // 1504 comes twice and the later 2 stays. Code 33 fits a field outside the seven limits, which
  // therefore keeps its old value.
  link.lines = {Line(505, "0.97", ""), Line(1505, "", "1.03 x"), Line(2040, "5", ""), Line(1504, "1", ""),
                Line(1504, "2", ""),   Line(33, "10", ""),       Line(0, "0", "")};
  map.ApplyLambdaCarDataLimits(true);
  EXPECT_EQ("0,97", Value(map, "GY_SZAMITOTT_LAMBDA_1_MIN"));
  EXPECT_EQ("1,03 ", map.CreateValue("ADATOK", "ERTEKEK", "GY_SZAMITOTT_LAMBDA_1_MAX"));
  EXPECT_EQ("2", Value(map, "GY_SZONDA_FESZULTSEG_1_MAX"));
  EXPECT_EQ("regi", Value(map, "GY_JEL_SZONDA_ARAM_1_MIN"));
  EXPECT_EQ("regi", Value(map, "GY_ALAPELOGYUJTAS_MIN"));
  EXPECT_FALSE(map.IsHashMarked("GY_SZAMITOTT_LAMBDA_1_MIN"));

  // One line against one field.
  EXPECT_TRUE(map.ApplyLambdaCarDataLine("AUDATA", "B", "GY_SZAMITOTT_LAMBDA_1_MIN", Line(2040, "0.5", "")));
  EXPECT_EQ("0,5", Value(map, "GY_SZAMITOTT_LAMBDA_1_MIN"));
  EXPECT_FALSE(map.ApplyLambdaCarDataLine("AUTODATA", "B", "GY_SZAMITOTT_LAMBDA_1_MIN", Line(2040, "0.7", "")));
  // Group D has no item for this limit, so its code is 0, and a line with code 0 must not count as
  // a match.
  EXPECT_FALSE(map.ApplyLambdaCarDataLine("AUTODATA", "D", "GY_SZAMITOTT_LAMBDA_1_MIN", Line(0, "0.7", "")));
  EXPECT_EQ("0,5", Value(map, "GY_SZAMITOTT_LAMBDA_1_MIN"));
}

// Kind 5 leads to group D, where this limit has code 0. The field keeps its value in both modes,
// although its type 2 takes part and a line with code 0 is on offer.
TEST_F(CarData, KindB1GivesTheLambdaLimitsNoItem) {
  ModelBuilder(map).Kind(Id(5));
  Field("GY_SZAMITOTT_LAMBDA_1_MIN", 2, "regi");
  link.lines = {Line(505, "1", ""), Line(0, "2", "")};
  map.ApplyLambdaCarDataLimits(true);
  map.ApplyLambdaCarDataLimits(false);
  EXPECT_EQ("regi", Value(map, "GY_SZAMITOTT_LAMBDA_1_MIN"));
}

TEST_F(CarData, ExceptionsOfTheLinkPassUnchanged) {
  Field("GY_ALAPELOGYUJTAS_MIN", 2, "10");
  link.lines = {Line(33, "", "8")};
  link.throwOnSet = true;
  EXPECT_THROW(map.SaveCarDataLimits(), std::runtime_error);
  EXPECT_EQ((Queue{{33, "10"}}), Stored(link));
  link.throwOnGet = true;
  // Copied after the failed save, so the comparison covers the two failed readings: the fetch
  // throws before a value is touched.
  const ModelMap before = map;
  EXPECT_THROW(map.ApplyLambdaCarDataLimits(false), std::runtime_error);
  EXPECT_THROW(map.ApplyLambdaCarDataLimits(true), std::runtime_error);
  EXPECT_EQ(*before.FindKey("ADATOK", "ERTEKEK"), *map.FindKey("ADATOK", "ERTEKEK"));
}

TEST_F(CarData, AnEmptyVehicleIdStillHandsOnAnEmptyQueue) {
  map.SetVehicleId("");
  Field("GY_ALAPELOGYUJTAS_MIN", 2, "10");
  map.SaveCarDataLimits();
  // The id is empty, so two blanks stand before the 0. With no lines there is nothing to differ
  // from, yet the write call is still made with an empty queue.
  EXPECT_EQ((std::vector<std::string>{"GetDataList  0", "IsAUModell ", "SetDataList "}), link.calls);
  EXPECT_TRUE(link.stored.empty());
}

}  // namespace
