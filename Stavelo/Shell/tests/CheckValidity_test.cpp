// The vehicle validity rule against seeded rule tables of the log database: no matching row, a
// missing engine-design link, an empty condition list, the three relations at the age limit,
// lookups that end the whole check, the first applying row, and a missing validity row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellStation.h"
#include "TdmShared.h"

using namespace shelltest;

namespace {

// One vehicle group: fuel, class, use, proof-sheet kind and engine design.
const char* const kHa = "00000000000000000000001";
const char* const kKvo = "00000000000000000000002";
const char* const kSzh = "00000000000000000000003";
const char* const kIgt = "00000000000000000000004";
const char* const kMkk = "00000000000000000000005";
// The server's year is 2024: a vehicle of 2014 is ten years old.
const int kMade = 2014;

struct Rule {
  std::string erk, erv, plasz, ha = kHa;
};

// The rule tables' rows as seed text.
struct RuleSeed {
  std::vector<Rule> rules;
  std::vector<std::pair<std::string, std::string>> motkev;  // MKK_ID, ERK_ID
  std::vector<std::pair<std::string, std::string>> links;   // EREK_ID, ERK_ID
  std::vector<std::vector<std::string>> relations;          // EREK_ID, ERR_ID, ELK_ID
  std::vector<std::pair<std::string, int>> ages;            // ELK_ID, ELK_EV
  std::vector<std::pair<std::string, int>> validities;      // ERV_ID, ERV_EV

  std::string Text() const {
    std::string t = "database NOXKNAPLO\n\ntable ERVENYES_KAPCS ERK_ID ERV_ID PLASZ_ID IGT_ID KVO_ID HA_ID SZH_ID\n";
    for (const Rule& r : rules)
      t += "row " + r.erk + " " + r.erv + " " + r.plasz + " " + kIgt + " " + kKvo + " " + r.ha + " " + kSzh + "\n";
    t += "\ntable MOTKEV_ERVKAP MKK_ID ERK_ID\n";
    for (const auto& [mkk, erk] : motkev) t += "row " + mkk + " " + erk + "\n";
    t += "\ntable ERVRELKAP_ERVKAP EREK_ID ERK_ID\n";
    for (const auto& [erek, erk] : links) t += "row " + erek + " " + erk + "\n";
    t += "\ntable ERV_REL_KAPCS EREK_ID ERR_ID ELK_ID\n";
    for (const auto& r : relations) t += "row " + r[0] + " " + r[1] + " " + r[2] + "\n";
    t += "\ntable ELETKOR ELK_ID ELK_EV\n";
    for (const auto& [elk, ev] : ages) t += "row " + elk + " " + std::to_string(ev) + "\n";
    t += "\ntable ERVENYESSEG ERV_ID ERV_EV\n";
    for (const auto& [erv, ev] : validities) t += "row " + erv + " " + std::to_string(ev) + "\n";
    return t;
  }
};

// Two rules K1 and K2 (validity 4 and 2 years, colours P1 and P2), each bound to the engine
// design and to one condition "age above 5".
RuleSeed TwoRules() {
  RuleSeed s;
  s.rules = {{"K1", "V1", "P1"}, {"K2", "V2", "P2"}};
  s.motkev = {{kMkk, "K1"}, {kMkk, "K2"}};
  s.links = {{"L1", "K1"}, {"L2", "K2"}};
  s.relations = {{"L1", "1", "A5"}, {"L2", "1", "A5"}};
  s.ages = {{"A5", 5}, {"A10", 10}};
  s.validities = {{"V1", 4}, {"V2", 2}};
  return s;
}

struct Case {
  std::string name;
  RuleSeed seed;
  bool applies;
  int years;
  std::string colour;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    RuleSeed s = TwoRules();
    s.rules[0].ha = s.rules[1].ha = "00000000000000000000009";
    cases.push_back({"no row matches the four texts", s, false, 0, ""});
  }
  {
    RuleSeed s = TwoRules();
    s.motkev = {{"00000000000000000000008", "K1"}, {kMkk, "K2"}};
    cases.push_back({"a row without its engine-design link is skipped and the next applies", s, true, 2, "P2"});
  }
  {
    RuleSeed s = TwoRules();
    s.rules.pop_back();
    s.links.clear();
    cases.push_back({"an empty condition list never applies", s, false, 0, ""});
  }
  for (const auto& [relation, applies] :
       std::vector<std::pair<std::string, bool>>{{"1", false}, {"2", false}, {"3", true}}) {
    RuleSeed s = TwoRules();
    s.rules.pop_back();
    s.relations = {{"L1", relation, "A10"}};
    cases.push_back({"relation " + relation + " at age = limit", s, applies, applies ? 4 : 0, applies ? "P1" : ""});
  }
  {
    RuleSeed s = TwoRules();
    s.relations[0] = {"L1", "4", "A5"};
    cases.push_back({"a bad relation ends the whole check although the next row applies", s, false, 0, ""});
  }
  {
    RuleSeed s = TwoRules();
    s.relations[0] = {"L1", "1", "A99"};
    cases.push_back({"a missing age row ends the whole check", s, false, 0, ""});
  }
  {
    RuleSeed s = TwoRules();
    s.relations.erase(s.relations.begin());
    cases.push_back({"a missing relation row ends the whole check", s, false, 0, ""});
  }
  {
    RuleSeed s = TwoRules();
    s.links.push_back({"L3", "K1"});
    s.relations = {{"L1", "2", "A5"}, {"L2", "1", "A5"}, {"L3", "3", "A10"}};
    cases.push_back({"one holding condition is enough; the first applying row wins", s, true, 4, "P1"});
  }
  {
    RuleSeed s = TwoRules();
    s.validities = {{"V2", 2}};
    cases.push_back({"an applying row without its validity row gives false", s, false, 0, ""});
  }
  return cases;
}

TEST(CheckValidity, RuleTableCases) {
  FixedClock clock(Utc(2024, 6, 1, 12, 0, 0));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ShellStation station({c.seed.Text()});
    const int32_t connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    TdmShared dm;
    dm.SetConnection(connection);
    ASSERT_EQ(0, dm.GetDbHandler()->OpenDb(22));
    ValidityResult result{99, "elozo"};
    EXPECT_EQ(c.applies, dm.CheckValidity(kMade, kHa, kKvo, kSzh, kIgt, kMkk, result));
    EXPECT_EQ(c.years, result.years);
    EXPECT_EQ(c.colour, result.plaqueColour);
  }
}

}  // namespace
