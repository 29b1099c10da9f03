// The demo station hands frame 0 to the outside measuring program; a test that runs the frame
// itself on the demo station (qeltest::DemoStation) blanks that setting.
#pragma once

#include <cstdint>

#include "KindStation.h"
#include "QelCliStl/DbDescMap.h"

namespace ormidextest {

inline bool RunFrameZeroHere(int32_t connection) {
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return false;
  kindtest::Change(*map.GetDescriptor("NOXKALAP"), "INFORMATION", "INF_ID", {{"INF_ID", "EXTERNAL_MODULE_ID"}},
                   "INF_DATA", "");
  return true;
}

}  // namespace ormidextest
