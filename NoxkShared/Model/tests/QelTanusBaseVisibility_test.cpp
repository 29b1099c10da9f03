// Visibility of the lambda-probe measurement types by mode, of single measurement types, of the
// measured-value columns by fuel, and the identity of the loaded kind.
#include <gtest/gtest.h>

#include "ModelBuilder.h"
#include "QelMuszMap.h"

using modeltest::Id;
using modeltest::ModelBuilder;

namespace {

// Listed mode by mode, four types for modes 1 to 4 in turn. The order fixes the keys: 43 comes
// first and gets "1_3", 41 comes ninth and gets "9_3".
const int kLambdaTypes[] = {43, 47, 68, 73, 42, 46, 67, 72, 41, 45, 66, 71, 61, 62, 69, 74};

class VisibilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    ModelBuilder b(map);
    b.Kind(Id(4));
    int position = 1;
    for (const int type : kLambdaTypes) {
      const std::string key = std::to_string(position) + "_3";
      b.MeasureType(key, type, 3).Cell(key, "C" + std::to_string(type), 3, 1, position, "N_" + std::to_string(type));
      // The value must be non-empty here, otherwise a test could not tell a type that was emptied
      // from one that was left alone.
      map.CreateValue(key, "CELLAMEZOK_ADATAI", "N_" + std::to_string(type)) = "v" + std::to_string(type);
      keys[type] = key;
      ++position;
    }
    // A type outside the lambda table, in group 1 instead of 3. It is the control that a mode
    // change must not touch.
    b.MeasureType("1_1", 20, 1).Cell("1_1", "C20", 3, 1, 1, "N_20");
    map.CreateValue("1_1", "CELLAMEZOK_ADATAI", "N_20") = "v20";
  }

  // Both helpers dereference the result unchecked and look the key up with operator[], so pass a
  // type from kLambdaTypes; another number would insert an empty key.
  std::string Visible(int type) { return *map.FindValue(keys[type], "LATHATO", "ERTEK"); }
  std::string Value(int type) { return *map.FindValue(keys[type], "CELLAMEZOK_ADATAI", "N_" + std::to_string(type)); }

  QelMuszMap map;
  std::map<int, std::string> keys;
};

TEST_F(VisibilityTest, EachModeShowsItsFourTypesAndHidesAndEmptiesTheOthers) {
  const std::map<int, std::vector<int>> shown = {
      {1, {43, 47, 68, 73}}, {2, {42, 46, 67, 72}}, {3, {41, 45, 66, 71}}, {4, {61, 62, 69, 74}}};
  for (const auto& [mode, types] : shown) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // Filled again for each mode, because the previous pass emptied values this one expects. Mode
    // 1 empties type 42, and mode 2 must then find "v42" there.
    SetUp();
    map.ApplyVisibilityCodes(map, Id(mode));
    for (const int type : kLambdaTypes) {
      // In mode 3, for example, type 41 must read "1" with "v41", while type 43 must read "0" with
      // an empty value.
      const bool visible = std::find(types.begin(), types.end(), type) != types.end();
      SCOPED_TRACE(type);
      EXPECT_EQ(visible ? "1" : "0", Visible(type));
      EXPECT_EQ(visible ? "v" + std::to_string(type) : "", Value(type));
    }
    EXPECT_EQ("1", *map.FindValue("1_1", "LATHATO", "ERTEK"));
    EXPECT_EQ("v20", *map.FindValue("1_1", "CELLAMEZOK_ADATAI", "N_20"));
  }
}

TEST_F(VisibilityTest, UnknownShortOrEmptyModesChangeNothing) {
  // Passing true hides the type, as the later tests show. Hiding 41 first gives the map a state
  // that a mode wrongly accepted would disturb and the dump would reveal.
  map.SetMeasureTypeVisible(Id(41), true);
  const std::string before = QelTanusBase::DumpMap(map);
  // "3" and the zero-padded text end in the digit of a valid mode, so matching on the digit alone
  // would fail here.
  for (const std::string& mode : {Id(5), std::string("3"), std::string("0000000000000000000003"), std::string()}) {
    SCOPED_TRACE("mode '" + mode + "'");
    map.ApplyVisibilityCodes(map, mode);
    EXPECT_EQ(before, QelTanusBase::DumpMap(map));
  }
}

TEST_F(VisibilityTest, SameModeTwiceGivesTheFlagsOfOnce) {
  map.ApplyVisibilityCodes(map, Id(3));
  const std::string once = QelTanusBase::DumpMap(map);
  map.ApplyVisibilityCodes(map, Id(3));
  EXPECT_EQ(once, QelTanusBase::DumpMap(map));
}

TEST_F(VisibilityTest, ShowingAHiddenTypeAgainLeavesItsValuesEmpty) {
  EXPECT_TRUE(map.SetMeasureTypeVisible(Id(41), true));
  // The second call passes false, which shows the type again. Hiding is therefore lossy: the flag
  // comes back, the measured value does not.
  EXPECT_TRUE(map.SetMeasureTypeVisible(Id(41), false));
  EXPECT_EQ("1", Visible(41));
  EXPECT_EQ("", Value(41));
  // Emptying keeps the field's entry under its name and clears just the text.
  EXPECT_EQ("N_41", map.FindKey(keys[41], "CELLAMEZOK_ADATAI")->begin()->first);
}

// Kept on purpose: only the first category (in key order) of a type changes. The lambda modes and
// the map copy count on it, so a type shown in a second group keeps its own flag there.
TEST_F(VisibilityTest, OnlyTheFirstCategoryOfATypeChanges) {
  ModelBuilder(map).MeasureType("z_1", 41, 1).Cell("z_1", "D41", 3, 1, 2, "G_41");
  // A precondition of the test: "9_3" sorts before "z_1", so the lambda category is the one the
  // search meets first.
  ASSERT_LT(keys[41], std::string("z_1"));
  EXPECT_TRUE(map.SetMeasureTypeVisible(Id(41), true));
  EXPECT_EQ("0", Visible(41));
  EXPECT_EQ("1", *map.FindValue("z_1", "LATHATO", "ERTEK"));
}

TEST_F(VisibilityTest, IdentifierNoTypeCarriesFailsAndLeavesEmptyIdEntries) {
  // This category has no MTIP_ID of its own. The failed search leaves an empty one in it, so even
  // a call that returns false changes the map.
  map.CreateCategory("99_9");
  EXPECT_FALSE(map.SetMeasureTypeVisible(Id(99), true));
  EXPECT_EQ("", *map.FindValue("99_9", "MTIP_ID", "ERTEK"));
  EXPECT_EQ("", *map.FindValue("CSOPORT_OSZLOP_SORREND", "MTIP_ID", "ERTEK"));
  EXPECT_EQ(nullptr, map.FindKey("ADATOK", "MTIP_ID"));
}

// Two groups: group 1 has column 3 at position 1 and column 4 at position 2; group 2 has
// column 5 at position 1 and column 4 at position 2 as well.
class ColumnTest : public ::testing::Test {
protected:
  void SetUp() override {
    ModelBuilder(map)
        .Kind(Id(1))
        .MeasureType("1_1", 10, 1)
        .Cell("1_1", "A3", 3, 1, 1, "")
        .Cell("1_1", "A4", 4, 2, 1, "")
        .MeasureType("1_2", 11, 2)
        .Cell("1_2", "B5", 5, 1, 1, "")
        .Cell("1_2", "B4", 4, 2, 1, "");
  }
  // Mark of one cell in one group. The cell must have a mark already, since the result is
  // dereferenced unchecked.
  std::string Mark(const char* key, const char* cell) { return *map.FindValue(key, "CELLA_OSZLOP_LATHATO", cell); }
  QelMuszMap map;
};

TEST_F(ColumnTest, EachFuelShowsItsColumns) {
  struct Case {
    int fuel;
    const char* a3;
    const char* a4;
  };
  // Fuels 1, 2, 3 and 8 show column 3 alone, 4 and 5 show column 4 alone, 6 and 7 show both.
  const std::vector<Case> cases = {{1, "1", "0"}, {2, "1", "0"}, {3, "1", "0"}, {8, "1", "0"},
                                   {4, "0", "1"}, {5, "0", "1"}, {6, "1", "1"}, {7, "1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fuel " + std::to_string(c.fuel));
    SetUp();
    // The "x" is neither mark, so a cell the call fails to write cannot pass with a value left
    // from the previous fuel.
    map.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", "A3") = "x";
    map.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", "A4") = "x";
    map.ApplyColumnVisibility(map, Id(c.fuel));
    EXPECT_EQ(c.a3, Mark("1_1", "A3"));
    EXPECT_EQ(c.a4, Mark("1_1", "A4"));
    EXPECT_EQ(c.a4, Mark("1_2", "B4"));
    // Another group's cell at column 3's position holds another column and stays.
    EXPECT_EQ("1", Mark("1_2", "B5"));
  }
}

TEST_F(ColumnTest, FuelOutsideTheTableKeepsThePreviousMarks) {
  // Fuel 4 leaves A3 at "0" and A4 at "1". The rejected fuels must keep that, and fuel 1
  // afterwards flips both, which proves the map still reacts.
  map.ApplyColumnVisibility(map, Id(4));
  const std::string before = QelTanusBase::DumpMap(map);
  for (const std::string& fuel : {Id(9), std::string(), std::string("4")}) {
    map.ApplyColumnVisibility(map, fuel);
    EXPECT_EQ(before, QelTanusBase::DumpMap(map));
  }
  map.ApplyColumnVisibility(map, Id(1));
  EXPECT_EQ("1", Mark("1_1", "A3"));
  EXPECT_EQ("0", Mark("1_1", "A4"));
}

TEST_F(ColumnTest, ColumnNoGroupListsWritesNothing) {
  // The result tells whether a group lists the column: 9 is in neither, 4 is in both.
  EXPECT_FALSE(map.SetColumnVisible(map, Id(9), true));
  EXPECT_TRUE(map.SetColumnVisible(map, Id(4), true));
}

TEST(KindIdentity, GettersCreateNothingWithoutAKindAndFillAMissingCaption) {
  QelMuszMap map;
  EXPECT_EQ("", map.GetTanusitvanyTipusCaption(map));
  EXPECT_EQ("", map.GetTanusitvanyTipus());
  EXPECT_TRUE(map.IsEmpty());
  map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = Id(7);
  EXPECT_EQ(Id(7), map.GetTanusitvanyTipus());
  // With a kind identifier present, asking for the caption adds an empty CAPTION entry. This
  // getter therefore writes to the map, unlike on the empty map above.
  EXPECT_EQ("", map.GetTanusitvanyTipusCaption(map));
  EXPECT_NE(nullptr, map.FindValue("TANUSITVANY_TIPUSA", "CAPTION", "ERTEK"));
}

}  // namespace
