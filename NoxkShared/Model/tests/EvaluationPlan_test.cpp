// The evaluation's plan against the look-ups it replaces: the missing-data check and the
// evaluation give the same verdicts and texts and leave byte for byte the same map with the plan
// as without it, on the seeded kinds and on a built kind, also when the map is edited between
// calls (quiet value writes that keep the plan, and layout changes that drop it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../EvaluationPlan_p.h"
#include "EvaluatedType.h"
#include "GridModel.h"
#include "KindStation.h"

namespace {

using modeltest::Id;

// The verdicts and texts of a save: the missing-data check, then the evaluation.
std::string Evaluation(QelMuszMap& map) {
  std::string text;
  std::string out = std::to_string(map.CheckMissingData(text)) + "|" + text + "\n";
  text.clear();
  out += std::to_string(map.Evaluate(text)) + "|" + text + "\n";
  return out;
}

// One kind of six types of the evaluation's shape.
void BuildKind(QelMuszMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(6));
  for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
           {"HAJTOANYAG_ID", Id(6)}, {"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", "12"}})
    b.DataField(field, 1, value);
  b.Code(Id(1), "Megfelelt").Code(Id(3), "Nem felelt meg");
  const std::pair<int, std::string> types[] = {
      {1, "MOTORHOMERSEKLET_T"}, {5, "ALAPJARATI_CO"}, {101, "T1"}, {102, "T2"}, {103, "T3"}, {104, "T4"}};
  int t = 0;
  for (const auto& [mtip, s] : types) {
    const int group = 1 + t % 2;
    const std::string key = "0" + std::to_string(t / 2 + 1) + "_" + std::to_string(group);
    evaltest::AddEvaluatedType(m, b, key, Id(group), mtip, std::to_string(t / 2 + 1), s);
    ++t;
  }
  // One checked value without its entry, for a read to make later.
  for (auto& [key, keys] : m.Categories())
    if (key == "02_1") keys["CELLAMEZOK_ADATAI"].erase("G_T1");
  for (int g = 1; g <= 2; ++g)
    for (int i = 1; i <= 5; ++i) gridtest::Column(m, Id(g), Id(i), std::to_string(i), "Oszlop");
}

struct Change {
  const char* what;
  void (*apply)(QelMuszMap&);
};

// Two maps in the same state: one evaluated through the plan, one through the look-ups.
class EvaluationPlan : public kindtest::KindTest {
protected:
  void SetUp() override {
    KindTest::SetUp();
    ASSERT_EQ(0, looked.Init(station.connection));
  }
  void TearDown() override { grid::EvaluationPlanEnabled() = true; }

  void LoadBoth(const std::string& kind) {
    std::string err;
    ASSERT_EQ(0, map.LoadCertificateKind(kind, &err)) << err;
    ASSERT_EQ(0, looked.LoadCertificateKind(kind, &err)) << err;
  }
  void ApplyBoth(const Change& change) {
    change.apply(map);
    change.apply(looked);
  }
  // Twice, so the second call runs on the plan the first one made.
  void ExpectSameEvaluation(const std::string& what) {
    for (int call = 1; call <= 2; ++call) {
      grid::EvaluationPlanEnabled() = true;
      const std::string planned = Evaluation(map);
      grid::EvaluationPlanEnabled() = false;
      const std::string lookedUp = Evaluation(looked);
      grid::EvaluationPlanEnabled() = true;
      EXPECT_EQ(lookedUp, planned) << what << ", call " << call;
      EXPECT_TRUE(map == looked) << what << ", call " << call;
      EXPECT_EQ(looked.DumpMap(), map.DumpMap()) << what << ", call " << call;
    }
  }

  QelMuszMap looked;
};

TEST_F(EvaluationPlan, EverySeededKindEvaluatesAndLeavesTheMapAsTheLookUpsDo) {
  for (const int kind : {1, 2}) {
    LoadBoth(Id(kind));
    ExpectSameEvaluation("kind " + std::to_string(kind));
  }
}

TEST_F(EvaluationPlan, ASeededKindEditedBetweenCalls) {
  LoadBoth(Id(1));
  ExpectSameEvaluation("loaded");
  const Change changes[] = {
      {"a cell written", [](QelMuszMap& m) { m.SetData(Id(1), 1, 2, "7,5"); }},
      {"a result field set", [](QelMuszMap& m) { m.SetValue("N_CO_EID", Id(3), nullptr); }},
      {"a type hidden", [](QelMuszMap& m) { m.SetMeasureTypeVisible(Id(1), true); }},
      {"the map cleared", [](QelMuszMap& m) { m.Clear(); }},
  };
  for (const Change& change : changes) {
    ApplyBoth(change);
    ExpectSameEvaluation(change.what);
  }
}

TEST_F(EvaluationPlan, ABuiltKindEditedBetweenCalls) {
  BuildKind(map);
  BuildKind(looked);
  ExpectSameEvaluation("built");
  const Change changes[] = {
      {"a measured value over its maximum", [](QelMuszMap& m) { m.SetValue("N_T2", "150", nullptr); }},
      {"a measured value below its minimum, through the grid", [](QelMuszMap& m) { m.SetData(Id(2), 4, 2, "0,5"); }},
      {"the missing value made by a read and written in place",
       [](QelMuszMap& m) {
         m.GetCellData(Id(1), 4, 2);
         m.SetData(Id(1), 4, 2, "500");
       }},
      {"the factory maximum emptied", [](QelMuszMap& m) { m.SetValue("GY_T3_MAX", "", nullptr); }},
      {"a limit field no longer checked",
       [](QelMuszMap& m) { m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "F_T4_MIN") = "0"; }},
      {"a data field checked",
       [](QelMuszMap& m) { m.CreateValue("ELLENORIZENDO", "MEZONEVEK", "BELSO_MERESAZON") = "1"; }},
      {"the checked data field emptied", [](QelMuszMap& m) { m.SetValue("BELSO_MERESAZON", "", nullptr); }},
      {"the data field filled again", [](QelMuszMap& m) { m.SetValue("BELSO_MERESAZON", "11", nullptr); }},
      {"a type's minimum emptied", [](QelMuszMap& m) { m.SetValue("GY_T4_MIN", "", nullptr); }},
      {"its maximum as well", [](QelMuszMap& m) { m.SetValue("GY_T4_MAX", "", nullptr); }},
      {"a type's check switched off", [](QelMuszMap& m) { m.CreateValue("03_2", "ELLENORZES", "ERTEK") = "0"; }},
      {"the fail text gone from the dictionary", [](QelMuszMap& m) { m.FindKey("SZOTARAK", "ERTEKEK")->erase(Id(3)); }},
      {"a cell's type a wrong definition", [](QelMuszMap& m) { m.CreateValue("02_2", "CELLAK", "cmaxT2") = Id(1); }},
      {"a type hidden", [](QelMuszMap& m) { m.SetMeasureTypeVisible(Id(101), true); }},
      {"another kind", [](QelMuszMap& m) { m.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = Id(7); }},
      {"the map cleared", [](QelMuszMap& m) { m.Clear(); }},
  };
  for (const Change& change : changes) {
    ApplyBoth(change);
    ExpectSameEvaluation(change.what);
  }
}

// A plan made while a checked value had no entry: a quiet write that makes the entry keeps the
// generation, and the next evaluation judges the written value.
TEST_F(EvaluationPlan, AValueMadeByAReadAfterPlanningIsJudged) {
  BuildKind(map);
  std::string text;
  ASSERT_FALSE(map.Evaluate(text));
  ASSERT_NE(std::string::npos, text.find("A gázos mért érték nincs megadva (Mérés 101)")) << text;
  const uint64_t generation = map.Generation();
  {
    ModelMap::QuietScope quiet(map);
    map.CreateValue("02_1", "CELLAMEZOK_ADATAI", "G_T1") = "500";
  }
  ASSERT_EQ(generation, map.Generation()) << "the plan is meant to stand over these";
  text.clear();
  EXPECT_FALSE(map.Evaluate(text));
  EXPECT_NE(std::string::npos, text.find("A gáz üzemmel mért érték nagyobb a maximum határértéknél (Mérés 101)"))
      << text;
  EXPECT_EQ(std::string::npos, text.find("nincs megadva")) << text;
}

}  // namespace
