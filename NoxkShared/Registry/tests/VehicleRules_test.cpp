// The shared vehicle rules against small in-memory code tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Registry/VehicleRules.h"

namespace {

// The Gregorian leap rule is pinned from all sides: 2024 is divisible by 4, 1900 by 100 but not by
// 400, 2000 by 400. The other rows stand just outside the ranges of month and day, zero and
// negative values included.
TEST(VehicleRules, DatesFollowMonthLengthsAndLeapYears) {
  struct Case {
    const char* name;
    int y, m, d;
    bool valid;
  } cases[] = {
      {"leap day of a year divisible by 4", 2024, 2, 29, true},
      {"leap day of a century", 1900, 2, 29, false},
      {"leap day of a 400th year", 2000, 2, 29, true},
      {"29 February of a plain year", 2023, 2, 29, false},
      {"31 April", 2023, 4, 31, false},
      {"31 December", 2023, 12, 31, true},
      {"month 0", 2023, 0, 1, false},
      {"month 13", 2023, 13, 1, false},
      {"day 0", 2023, 1, 0, false},
      {"negative day", 2023, 1, -1, false},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure message; all rows share the one EXPECT_EQ below,
    // so without it a failure would not tell which row broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, registry::IsValidDate(c.y, c.m, c.d));
  }
  EXPECT_TRUE(registry::IsLeapYear(2000));
  EXPECT_FALSE(registry::IsLeapYear(2100));
}

// Text made of blanks counts as empty and passes, and blanks around a number are allowed. Zero is
// refused at every length, so 00000 fails as 0 does, and a letter after the digits (12a) spoils
// the whole text.
TEST(VehicleRules, NumberEditsAcceptEmptyOrNonZero) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},   {"     ", true},  {"1", true},    {"  1500 ", true},
      {"0", false}, {"00000", false}, {"12a", false}, {"abc", false},
  };
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_EQ(ok, registry::CheckNumberText(text));
  }
}

// Eight blanks pass like the empty text, but a partly filled date does not: 2021 followed by four
// blanks has no month or day, and 202103 5 has a blank inside the day.
TEST(VehicleRules, ADateTextIsEmptyOrARealDay) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},          {"        ", true},  {"20210315", true},  {"20240229", true},   // a leap day
      {"20230229", false}, {"20210231", false}, {"20211301", false}, {"20210100", false},  // no such day
      {"2021    ", false}, {"202103 5", false}, {"00000101", false},                       // half-typed, year 0
  };
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_EQ(ok, registry::CheckDateText(text));
  }
}

// The rule looks at characters only, so the empty text passes here; that a chassis number is
// filled in at all is asked separately by TdmCar::CanPost.
TEST(VehicleRules, ChassisCharactersAreDigitsAndCapitalsOnly) {
  // The last text is split after \xC1 because a hex escape takes every hex digit that follows it,
  // so B and C would otherwise become part of the escape.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"WVWZZZ1JZXW000001", true},
      {"", true},
      {"ABC 123", false},
      {"ABC-123", false},
      {"abc", false},
      {"\xC1"
       "BC",
       false},  // accented capital
  };
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ok, registry::PlainCapitals(text));
  }
}

// One matching sheet type is enough, so a fuel listed under both types passes for D. An empty list
// matches nothing, and a fuel without sheet types is refused.
TEST(VehicleRules, FuelMatchesTheMakersCategoryBySheetType) {
  const std::string petrol = "00000000000000000000001", diesel = "00000000000000000000002";
  EXPECT_TRUE(registry::FuelMatchesCategory({petrol}, 'O'));
  EXPECT_FALSE(registry::FuelMatchesCategory({petrol}, 'D'));
  EXPECT_TRUE(registry::FuelMatchesCategory({petrol, diesel}, 'D'));
  EXPECT_FALSE(registry::FuelMatchesCategory({}, 'O'));
}

// Rows of the narrowing fixture: an id and a text.
struct Row {
  std::string id, text;
};

// The rows hold the cases the narrowing has to cope with: a pair stored twice, a mixture reached
// through two pairs, a classification listed twice and one that names no row.
struct Tables {
  std::vector<registry::ValidPair> pairs = {
      {"B", "E4", "P1"},
      {"B", "E4", "P2"},  // the same pair twice
      {"B", "E5", "P3"},
      {"D", "E5", "P4"},
  };
  // M2 hangs on both P1 and P2, so collecting for B and E4 meets it twice. P4 has no entry, and M3
  // must not appear for D with E5, because P3 belongs to fuel B.
  std::map<std::string, std::vector<std::string>> mixtures = {{"P1", {"M1", "M2"}}, {"P2", {"M2"}}, {"P3", {"M3"}}};
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> classifications = {
      {{"E4", "B"}, {"C1", "C1", "C9"}},  // C9 names no row
      {{"", ""}, {"C2"}},
  };
  std::map<std::string, std::string> names = {{"E4", "4 Euro 4"}, {"E5", "5 Euro 5"}, {"M1", "1 Otto"},
                                              {"M2", "2 Dízel"},  {"M3", "3 Gáz"},    {"C1", "Személy"},
                                              {"C2", "Üres"}};

  // The callbacks keep the address of this object, so the Tables must outlive the reads made from
  // it.
  registry::NarrowingReads<Row, Row, Row> Reads() const {
    registry::NarrowingReads<Row, Row, Row> r;
    const auto find = [this](const std::string& id, Row& row) {
      const auto it = names.find(id);
      if (it == names.end()) return false;
      row = {id, it->second};
      return true;
    };
    r.pairs = [this] { return pairs; };
    r.findClass = find;
    r.findMixture = find;
    r.findClassification = find;
    r.mixturesOfPair = [this](const std::string& p) {
      const auto it = mixtures.find(p);
      return it == mixtures.end() ? std::vector<std::string>() : it->second;
    };
    r.classificationsOf = [this](const std::string& c, const std::string& f) {
      const auto it = classifications.find({c, f});
      return it == classifications.end() ? std::vector<std::string>() : it->second;
    };
    // These ids are what repeated classes and mixtures are recognised by. No such function is set
    // for classifications, and the expected list keeps C1 twice.
    r.classId = [](const Row& row) { return row.id; };
    r.mixtureId = [](const Row& row) { return row.id; };
    return r;
  }
};

std::vector<std::string> Ids(const std::vector<Row>& rows) {
  std::vector<std::string> ids;
  for (const Row& r : rows) ids.push_back(r.id);
  return ids;
}

// For B and E4 the pairs P1 and P2 give M1, M2 and again M2, of which the repeat is dropped. The
// classifications are C1, C1 and C9: C9 goes because it has no row, while both C1 stay.
TEST(VehicleRules, NarrowingListsEachClassAndMixtureOnce) {
  const Tables t;
  const auto reads = t.Reads();
  struct Case {
    const char* name;
    std::string fuel, cls;
    std::vector<std::string> classes, mixtures, classifications;
  } cases[] = {
      {"a fuel with a pair listed twice", "B", "E4", {"E4", "E5"}, {"M1", "M2"}, {"C1", "C1"}},
      {"a fuel without any pair", "X", "", {}, {}, {}},
      {"another fuel sharing a class", "D", "E5", {"E5"}, {}, {}},
      {"a class chosen without a fuel", "", "E4", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The classes depend on the fuel alone, so B is expected to give E4 and E5 although the row
    // has chosen E4.
    EXPECT_EQ(c.classes, Ids(registry::NarrowClasses(reads, c.fuel)));
    EXPECT_EQ(c.mixtures, Ids(registry::NarrowMixtures(reads, c.cls, c.fuel)));
    EXPECT_EQ(c.classifications, Ids(registry::NarrowClassifications(reads, c.cls, c.fuel)));
  }
  // Only the empty pair of class and fuel reaches the rows stored without both.
  EXPECT_EQ(std::vector<std::string>{"C2"}, Ids(registry::NarrowClassifications(reads, "", "")));
  EXPECT_EQ("5 Euro 5", registry::NarrowClasses(reads, "D").at(0).text);
}

TEST(VehicleRules, CatalogueLooksInTheFactoryTableFirstAndSearchesMakesIndependently) {
  // Table 0 is the factory table, 1 the station's own.
  const std::map<std::string, int> models = {{"F1", 0}, {"S1", 1}, {"BOTH", 0}, {"ORPHAN", 1}};
  const std::map<std::string, std::string> makeOf = {{"F1", "CF"}, {"S1", "CF"}, {"BOTH", "CS"}, {"ORPHAN", "NONE"}};
  const std::map<std::string, int> makes = {{"CF", 0}, {"CS", 1}};
  std::string current;
  // This behaves like a table's record buffer: a successful find makes the row current, and
  // makeIdOf then reads the make from that row. The make can therefore be asked for only after the
  // model was found.
  const auto findModel = [&](int table, const std::string& id) {
    const auto it = models.find(id);
    if (it == models.end() || it->second != table) return false;
    current = id;
    return true;
  };
  const auto makeIdOf = [&](int) { return makeOf.at(current); };
  // The table that held the model says nothing about the make's table: S1 is found in table 1 and
  // its make CF in table 0, while BOTH is the other way round.
  const auto findMake = [&](int table, const std::string& id) {
    const auto it = makes.find(id);
    return it != makes.end() && it->second == table;
  };
  struct Case {
    const char* name;
    std::string model;
    int modelTable, makeTable;
  } cases[] = {
      {"a factory model of a factory make", "F1", 0, 0},
      {"a station model of a factory make", "S1", 1, 0},
      {"a factory model of a station make", "BOTH", 0, 1},
      {"a model whose make is in neither", "ORPHAN", 1, -1},
      {"a model in neither", "NOPE", -1, -1},
      {"an empty id", "", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const registry::CatalogueHit hit = registry::FindModelAndMake(c.model, findModel, makeIdOf, findMake);
    EXPECT_EQ(c.modelTable, hit.modelTable);
    EXPECT_EQ(c.makeTable, hit.makeTable);
    // A hit needs both halves, so ORPHAN is not found even though its model is in table 1.
    EXPECT_EQ(c.modelTable >= 0 && c.makeTable >= 0, hit.Found());
  }
}

}  // namespace
