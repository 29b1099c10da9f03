// The section imports' kind check against a demo station's own kind conditions, through the map's
// certificate model: what a petrol vehicle of the catalysed class and a diesel one may receive.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "Pellix/A12Map.h"
#include "Pellix/A42Map.h"
#include "Pellix/B12Map.h"
#include "Pellix/PellixException.h"
#include "PellixStation.h"

namespace {

using namespace pellixtest;

// "" when the kind check passes, else its message.
std::string KindRefusal(QelMuszMap& map, const std::string& fuel, const std::string& klass, const char* name) {
  std::string error;
  EXPECT_TRUE(map.SetValue("HAJTOANYAG_ID", fuel, &error)) << error;
  EXPECT_TRUE(map.SetValue("KORNYEZETVEDELMI_OSZTALY_ID", klass, &error)) << error;
  const char* names[] = {name};
  try {
    section::CheckKind(map, section::ModelKinds(map), names, "elutasítva", "proba");
  } catch (const PellixException& e) {
    return std::string(e.what()).substr(0, std::string(e.what()).find('\n'));
  }
  return "";
}

TEST(SectionStation, TheDemoKindConditionsDecideTheKindCheck) {
  SetModelDeliverable(ModelDeliverable::XmlLibrary);
  const std::string petrol = modeltest::Id(1), diesel = modeltest::Id(2);
  const struct {
    const char* name;
    std::string fuel, klass;
    const char* kind;
    const char* refusal;
  } cases[] = {
      {"petrol, class 4, A1", petrol, modeltest::Id(4), "A1", ""},
      {"petrol, class 4, A4", petrol, modeltest::Id(4), "A4", ""},
      {"petrol, class 4, B1", petrol, modeltest::Id(4), "B1", "elutasítva"},
      {"petrol, class 2, A3", petrol, modeltest::Id(2), "A3", "elutasítva"},
      {"diesel, class 5, B1", diesel, modeltest::Id(5), "B1", ""},
      {"diesel, class 5, A1", diesel, modeltest::Id(5), "A1", "elutasítva"},
      {"no fuel", "", "", "A1", "elutasítva"},
  };
  PellixStation station;
  station.Seed({std::string(PELLIX_DEMO_SEED_DIR) + "/NOXKMUSZER.demo.seed"});
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(station.Reader()));
  modeltest::ModelBuilder(map).DataField("HAJTOANYAG_ID").DataField("KORNYEZETVEDELMI_OSZTALY_ID");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.refusal, KindRefusal(map, c.fuel, c.klass, c.kind));
  }
}

TEST(SectionStation, EveryDemoKindHoldsEveryFieldItsImportWrites) {
  SetModelDeliverable(ModelDeliverable::XmlLibrary);
  PellixStation station(false);
  std::vector<std::string> seeds;
  for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER", "NOXKRAKT"})
    seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/" + db + ".demo.seed");
  for (const char* db : {"NOXKNAPLO", "NOXKMUSZER"})
    seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/" + db + ".kinds.demo.seed");
  station.Seed(seeds);
  const char* kinds[] = {"a1", "a2", "a3", "a4", "b1"};
  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kinds[kind - 1]);
    QelMuszMap map;
    ASSERT_EQ(0, map.Init(station.Reader()));
    std::string error;
    ASSERT_EQ(0, map.LoadCertificateKind(modeltest::Id(kind), &error)) << error;
    std::ifstream golden(std::string(PELLIX_TEST_DATA) + "/sections/" + kinds[kind - 1] + ".golden");
    int checked = 0;
    for (std::string line; std::getline(golden, line);) {
      std::smatch field;
      if (!std::regex_search(line, field, std::regex("^([A-Z0-9_]+)="))) continue;
      if (field[1] == "ADATBAZIS" || field[1] == "VERZIOSZAM") continue;  // virtual
      std::string value;
      EXPECT_TRUE(map.GetValue(field[1], &value)) << field[1];
      ++checked;
    }
    EXPECT_GT(checked, 50);
  }
}

}  // namespace
