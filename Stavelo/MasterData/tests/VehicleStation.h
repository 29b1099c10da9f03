// The vehicle tests' station: the client station with the vehicle seeds of the log database and
// the catalogue, the page's rights, and fixed workplace and server clocks.
#pragma once

#include <cstdint>
#include <vector>

#include "ClientStation.h"
#include "TdmGepjarmu.h"

namespace mdtest {

inline constexpr const char* kVehiclesNaplo = "NOXKNAPLO.vehicles.seed";
inline constexpr const char* kVehiclesKdb = "KDB.vehicles.seed";

// 2024-06-15 10:00 UTC, noon in Budapest, on both clocks unless a test moves them.
inline constexpr int64_t kNow = 1718445600;

class VehicleStation : public ClientStation {
protected:
  // Seeds clients and (when `withVehicles`) the vehicles and the catalogue, logs in, opens the log
  // database and the master-data table space, and fixes both clocks.
  void OpenVehicles(bool withVehicles = true);
  void TearDown() override;
  // Every right of the page, the delete right (-1) included.
  void HoldAllVehicleRights() { held = {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, -1}; }
  TdmGepjarmu::RightCheck VehicleRights() {
    return [this](long n) { return held.count(n) != 0; };
  }
  static void SetServerNow(int64_t seconds);
  static void SetWorkplaceNow(int64_t seconds);

  std::vector<masterdata::Gepjarmu> StoredVehicles();
  std::vector<masterdata::Gepj_ugyfel> StoredLinks(const char* vehicleId);
  masterdata::Gepjarmu StoredVehicle(const char* id);
  // A complete input for the vehicle the module holds (its stored values as the frame shows them).
  static TdmGepjarmu::FrameInput Complete(const TdmGepjarmu& dm);
};

}  // namespace mdtest
