// The car-data records and the abstract car-database link through which a measurement map reads a
// vehicle's factory limits and stores the station's own values. The workshop link and the vehicle
// catalogue's link implement the link; the map only holds one and never owns it.
#pragma once

#include <string>
#include <vector>

// One car-data line of a vehicle's model.
struct AutoDataSt {
  int OrderNo = 0;
  std::string Name;
  int NameCode = 0;
  std::string FactoryValue;
  std::string OwnValue;
};

// One value to store as the station's own value of an item.
struct SDataSt {
  int NameCode = 0;
  std::string Value;
};

class Abs2kdb {
public:
  virtual ~Abs2kdb() = default;
  // The lines of the vehicle's model; with onlyFilled false every item gives one line.
  virtual void GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyFilled) = 0;
  // Stores the values in list order in one transaction; 0 when done, 10002 for an unknown vehicle.
  virtual int SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& values) = 0;
  virtual bool IsAUModell(const std::string& vehicleId) = 0;
};
