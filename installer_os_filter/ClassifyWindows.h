// Rates the running Windows edition and service pack for a client and a server installation and
// gives the version a readable name.
#pragma once

#include <cstdint>
#include <string>

#include "Win/WinVersion.h"

namespace dorvent {

struct WindowsRating {
  bool server = false;
  bool client = false;
  std::string name;  // empty when the version is unknown or not of the NT family after NT 4
};

WindowsRating ClassifyWindows();

// True when the record's service pack is at least major.minor.
bool IsServicePackAtLeast(const win::OSVERSIONINFOEXA& version, uint16_t major, uint16_t minor);

}  // namespace dorvent
