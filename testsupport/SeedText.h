// A seed a test writes as text, loaded into a station file by the creation tool of the test
// program (QELCLI_TEST_CREATE_TOOL).
#pragma once

#include <string>

#include "QelTest.h"
#include "StationCache.h"
#include "Vcl/Text.h"

namespace qeltest {

// Loads `text` into `station` as one more seed file, written into `folder`; false when the tool
// refused it.
inline bool LoadSeedText(const TempDir& folder, const std::string& text, const std::string& station) {
  static int count = 0;
  // Seed files are UTF-8; the test's literals are the system's bytes.
  const std::string path =
      folder.Make("extra" + std::to_string(++count) + ".seed", vcl::ToQt(text).toUtf8().toStdString());
  return LoadSeeds(QELCLI_TEST_CREATE_TOOL, {path}, station);
}

}  // namespace qeltest
