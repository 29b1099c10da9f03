// What the vehicle frames of the station and the instrument library hand their modules: the texts
// of the fields both have and the positions chosen in the lists both have. Each module's input adds
// what only its frame has.
#pragma once

#include <string>

namespace registry {

struct VehicleInput {
  std::string plate, year, chassis, engineNumber, make, makeCode, type, typeCode, model;
  // The first registration as typed, "yyyymmdd" without its dots (blanks where unfilled).
  std::string firstRegistration;
  std::string engineCode, mass, volume, power;
  // Positions in the module's lists, -1 for none.
  int fuel = -1, kind = -1, cls = -1, classification = -1;
};

}  // namespace registry
