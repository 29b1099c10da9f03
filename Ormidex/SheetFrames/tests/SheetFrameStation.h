// The station of the sheet frames' tests: the demo station (kinds "I" and "P" for petrol and
// diesel in groups 5 and 6, open logs with sheets in the issuable store, clerks, causes and
// colours) made by the creation tool, with further rows of a test's own.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "SeededStation.h"

namespace sheettest {

using ids::Code;

// Petrol class 4 (one kind of each letter), diesel class 5, and the logs and sheets of the demo.
inline const std::string kPetrol = Code(501), kDiesel = Code(502), kMotorbike = Code(503);
inline const std::string kPetrolLog = Code(702), kDieselLog = Code(703);
inline const std::string kSheetB10 = Code(811), kSheetB11 = Code(812), kSheetD10 = Code(821);

class SheetStation : public qeltest::DemoStation {
public:
  SheetStation() {
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("no databases");
  }
  DbDescription& Db(const char* name) { return map[name]; }

  DbDescMap map;
};

}  // namespace sheettest
