// Switches LC_NUMERIC to Hungarian (decimal comma) for the life of one object, so number reading
// is shown not to depend on the process locale.
#pragma once

#include <clocale>
#include <cstdlib>

#include "QelTest.h"
#include "RunTool.h"

namespace modeltest {

// Switches LC_NUMERIC to Hungarian (decimal comma) for one test, compiling the locale into a
// temporary folder when the system has none installed.
class HungarianNumeric {
public:
  HungarianNumeric() {
    if (std::setlocale(LC_NUMERIC, "hu_HU.UTF-8") != nullptr) return;
    // Compiled once per test program.
    static qeltest::TempDir dir("hulocale");
    static const bool built =
        qeltest::RunQuietly("/usr/bin/localedef", {"-i", "hu_HU", "-f", "UTF-8", dir.Path("hu_HU.UTF-8")});
    if (!built) return;
    setenv("LOCPATH", dir.Dir().c_str(), 1);
    std::setlocale(LC_NUMERIC, "hu_HU.UTF-8");
  }
  ~HungarianNumeric() {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }
  bool Active() const { return *std::localeconv()->decimal_point == ','; }
};

}  // namespace modeltest
