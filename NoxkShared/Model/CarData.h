// The abstract car-database link through which a measurement map reads a vehicle's factory limits
// and stores the station's own values (its records in AutoDataSt.h). The workshop link and the
// vehicle catalogue's link implement it; the map only holds one and never owns it.
#pragma once

#include <string>
#include <vector>

#include "AutoDataSt.h"

class Abs2kdb {
public:
  virtual ~Abs2kdb() = default;
  // The lines of the vehicle's model; with onlyFilled false every item gives one line.
  virtual void GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyFilled) = 0;
  // Stores the values in list order in one transaction; 0 when done, 10002 for an unknown vehicle.
  virtual int SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& values) = 0;
  virtual bool IsAUModell(const std::string& vehicleId) = 0;
};
