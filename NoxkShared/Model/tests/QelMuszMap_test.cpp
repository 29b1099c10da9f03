// The measurement map: its state after construction, the car-data code catalogue's shape and
// codes, the fuel group of each kind, and what copy assignment keeps of the target.
#include <gtest/gtest.h>

#include <set>

#include "ModelBuilder.h"
#include "QelMuszMap.h"

using modeltest::Id;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(QelMuszMap, StartsEmptyWithTheWholeCatalogue) {
  QelMuszMap map;
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(nullptr, map.CarDataLink);
  EXPECT_EQ("", map.VehicleId);
  EXPECT_FALSE(map.instrumentFailed);
  EXPECT_TRUE(map.instruments.empty());
  EXPECT_EQ(0, map.GetLogLevel());

  std::map<std::pair<std::string, std::string>, int> rows;
  std::set<std::string> names;
  int total = 0;
  for (const auto& [source, groups] : map.CarDataCodes.Categories())
    for (const auto& [group, fields] : groups) {
      rows[{source, group}] = int(fields.size());
      total += int(fields.size());
      for (const auto& [field, code] : fields) names.insert(field);
    }
  EXPECT_EQ(94, total);
  EXPECT_EQ(40u, names.size());
  const std::map<std::pair<std::string, std::string>, int> expected = {
      {{"AUTODATA", "B"}, 31}, {{"AUTODATA", "D"}, 15}, {{"AUDATA", "B"}, 31}, {{"AUDATA", "D"}, 17}};
  EXPECT_EQ(expected, rows);
  EXPECT_EQ("AUDATA", map.CarDataCodes.Categories().begin()->first);

  std::vector<std::string> emptyCodes;
  for (const auto& [source, groups] : map.CarDataCodes.Categories())
    for (const auto& [group, fields] : groups)
      for (const auto& [field, code] : fields)
        if (code.empty()) emptyCodes.push_back(source + "/" + group + "/" + field);
  EXPECT_EQ((std::vector<std::string>{"AUDATA/B/GY_GYORSITASOK_SZAMA_MIN", "AUTODATA/B/GY_GYORSITASOK_SZAMA_MIN"}),
            emptyCodes);
}

TEST(QelMuszMap, MaxCodesLieAFixedStepAboveTheirMin) {
  QelMuszMap map;
  int pairs = 0;
  for (const auto& [source, groups] : map.CarDataCodes.Categories())
    for (const auto& [group, fields] : groups)
      for (const auto& [field, code] : fields) {
        if (!EndsWith(field, "_MAX")) continue;
        const std::string min = field.substr(0, field.size() - 4) + "_MIN";
        SCOPED_TRACE(source + "/" + group + "/" + field);
        ASSERT_EQ(1u, fields.count(min));
        EXPECT_EQ(map.CarDataCode(source, group, min) + (source == "AUTODATA" ? 1000 : 500),
                  map.CarDataCode(source, group, field));
        ++pairs;
      }
  EXPECT_EQ(35, pairs);
}

TEST(QelMuszMap, CodesAsTheLinksReadThem) {
  QelMuszMap map;
  struct Case {
    const char* source;
    const char* group;
    const char* field;
    int code;
    bool entry;
  };
  const std::vector<Case> cases = {
      {"AUDATA", "D", "GY_KONDICIONALASI_IDO_MIN", 3021, true},
      {"AUTODATA", "D", "GY_KONDICIONALASI_IDO_MIN", 0, false},
      {"AUTODATA", "B", "GY_GYORSITASOK_SZAMA_MIN", 0, true},
      {"AUDATA", "B", "GY_GYORSITASOK_SZAMA_MIN", 0, true},
      {"AUTODATA", "D", "GY_GYORSITASOK_SZAMA_MIN", 501, true},
      {"AUDATA", "D", "GY_GYORSITASOK_SZAMA_MIN", 3033, true},
      {"AUTODATA", "B", "GY_ALAPJARATI_FORDULATSZAM_MIN", 55, true},
      {"AUTODATA", "B", "GY_ALAPJARAT_MIN", 55, true},
      {"AUTODATA", "B", "GY_ALAPJARAT_MAX", 1055, true},
      {"AUDATA", "D", "GY_N_MAX_MERESI_IDO_MAX", 3536, true},
      {"AUTODATA", "D", "GY_SZAMITOTT_LAMBDA_1_MIN", 0, false},
      {"autodata", "B", "GY_ALAPJARAT_MIN", 0, false},
      {"AUTODATA", "B", " GY_ALAPJARAT_MIN", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + "/" + c.group + "/" + c.field);
    EXPECT_EQ(c.code, map.CarDataCode(c.source, c.group, c.field));
    EXPECT_EQ(c.entry, map.CarDataCodes.FindValue(c.source, c.group, c.field) != nullptr);
  }
  // Reading a missing entry adds nothing to the shared catalogue.
  EXPECT_EQ(nullptr, map.CarDataCodes.FindValue("AUTODATA", "D", "GY_SZAMITOTT_LAMBDA_1_MIN"));
}

TEST(QelMuszMap, FuelGroupOfEveryKind) {
  const std::set<int> petrol = {1, 2, 3, 4, 6, 8, 10, 13, 14, 15};
  for (int kind = 1; kind <= 16; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(petrol.count(kind) ? "B" : "D", QelMuszMap::CarDataGroup(Id(kind)));
  }
  EXPECT_EQ("D", QelMuszMap::CarDataGroup(""));
  EXPECT_EQ("D", QelMuszMap::CarDataGroup("1"));
}

TEST(QelMuszMap, AssignmentKeepsTheTargetsLinkCatalogueAndVehicle) {
  QelMuszMap source;
  modeltest::ModelBuilder(source).Kind(Id(3)).DataField("RENDSZAM", 1, "ABC123");
  source.openMttId = "MTT-1";
  source.instrumentFailed = true;
  source.instrumentText = "hiba";
  source.instruments["SN"] = {{"MUS_AKTIV", "1"}};
  source.VehicleId = "GJ-SOURCE";
  source.SetLogLevel(30);

  QelMuszMap target;
  int link = 0;
  target.CarDataLink = reinterpret_cast<Abs2kdb*>(&link);
  target.SetVehicleId("GJ-TARGET");
  target.CreateValue("RÉGI", "K", "S") = "x";
  target = source;

  EXPECT_TRUE(static_cast<ModelMap&>(target) == static_cast<ModelMap&>(source));
  EXPECT_EQ("MTT-1", target.openMttId);
  EXPECT_TRUE(target.instrumentFailed);
  EXPECT_EQ("hiba", target.instrumentText);
  EXPECT_EQ(source.instruments, target.instruments);
  EXPECT_EQ(reinterpret_cast<Abs2kdb*>(&link), target.CarDataLink);
  EXPECT_EQ("GJ-TARGET", target.VehicleId);
  EXPECT_EQ(&CarDataCatalogue(), &target.CarDataCodes);
  EXPECT_EQ(0, target.GetLogLevel());
}

}  // namespace
