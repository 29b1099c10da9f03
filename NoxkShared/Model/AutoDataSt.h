// One technical data line of a catalogue model as read (factory and own value side by side), and
// one value to store as the station's own line. Shared by the catalogue and the measurement map.
#pragma once

#include <cstdint>
#include <string>

struct AutoDataSt {
  int32_t OrderNum = 0;
  std::string Name;
  int32_t NameCode = 0;
  std::string DataLine;   // factory value; empty when the factory catalogue has none
  std::string SDataLine;  // the station's own value; empty when it has none
};

struct SDataSt {
  int32_t NameCode = 0;  // 0: an element without a line
  std::string DataLine;  // empty: nothing to store
};
