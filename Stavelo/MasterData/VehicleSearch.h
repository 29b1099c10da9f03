// The vehicle search's read without its window: the vehicles whose plate or chassis number sorts
// at or after the typed text with their open owner, or in the certificate modes one row per
// instrument certificate of status 1, read in one snapshot with one list per table for all the
// vehicles at once (the vehicles, their open owner links, the owners, their certificates).
#pragma once

#include <string>
#include <vector>

#include "MasterData.h"

class DbHandler;

namespace masterdata {

// One listed row: its cells and the identifier a choice of it hands over (the vehicle's, or the
// certificate's in the certificate modes).
struct VehicleSearchRow {
  std::vector<std::string> cells;
  std::string id;
  bool operator==(const VehicleSearchRow& other) const { return cells == other.cells && id == other.id; }
};

// The rows for `typed` on the key `key` (plate or chassis number of GEPJARMU): the key's column
// first, the owner's name (empty when the vehicle has no open owner link or its client cannot be
// read), the other number and, in the certificate modes, the certificate's creation day. A vehicle
// whose certificates cannot be listed lists no row there. 0, or the code of the vehicles' read.
int SearchVehicles(DbHandler& db, int key, const std::string& typed, bool certificates,
                   std::vector<VehicleSearchRow>& rows);

}  // namespace masterdata
