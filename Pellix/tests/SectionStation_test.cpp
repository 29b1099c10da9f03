// The section imports' kind check against a demo station's own kind conditions, through the map's
// certificate model: what a petrol vehicle of the catalysed class and a diesel one may receive.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <string>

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

}  // namespace
