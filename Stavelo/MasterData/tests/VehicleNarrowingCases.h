// The fuel and class narrowing over the vehicle seeds, as one table that the station's vehicle
// page and the instrument library's vehicle frame both must pass (they share the walk).
#pragma once

#include <string>
#include <vector>

namespace mdtest {

struct VehicleNarrowingCase {
  const char* name;
  const char* fuel;
  const char* cls;  // null: no class is chosen
  std::vector<std::string> classes, mixtures, classifications;
};

inline const std::vector<VehicleNarrowingCase>& VehicleNarrowingCases() {
  static const std::vector<VehicleNarrowingCase> cases = {
      // A class OSZTALY lacks is skipped and a pair named twice lists its class once; a kind
      // reached through two pairs is listed once, one MOTORKIV_KEVEREK lacks is skipped.
      {"petrol, Euro 4",
       "Benzin",
       "4 Euro 4",
       {"4 Euro 4", "3 Euro 3"},
       {"11 Befecskendezéses", "12 Karburátoros"},
       {"Normál", "Különleges"}},
      {"petrol, Euro 3 without kinds", "Benzin", "3 Euro 3", {"4 Euro 4", "3 Euro 3"}, {}, {}},
      {"diesel, Euro 5", "Dízel", "5 Euro 5", {"5 Euro 5"}, {"21 Common rail"}, {"Dízel-normál"}},
      // A fuel without any pair leaves no class to choose.
      {"a fuel without pairs", "Gázolaj-keverék", nullptr, {}, {}, {}},
  };
  return cases;
}

}  // namespace mdtest
