// The Edi tests' settings: the data folder and settings key of the test's own, and its
// Stavelo.ini written anew from rows and opened again for reading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QelTest.h"
#include "QelUtils/IniHandler.h"
#include "Win/DataFolder.h"

namespace editest {

inline constexpr const char* kSettingsKey = "kulcs a beallitasokhoz abc";

inline void UseDataFolder(qeltest::EnvGuard& env, const qeltest::TempDir& data) {
  env.Set("STAVELO_DATA", data.Dir().c_str());
  env.Set("STAVELO_SETTINGS_KEY", kSettingsKey);
  win::ResetDataFolder();
}

// Each row is section, key and value. The file opened for reading is the caller's.
inline IniHandler* WriteSettings(const std::vector<std::vector<std::string>>& rows) {
  IniOptions options;
  options << ihAllowMissingFile;
  std::unique_ptr<IniHandler> w(IniHandler::Create(win::DataFile("Stavelo.ini"), options, nullptr, true));
  w->Clear();
  for (const auto& row : rows) w->SetValue(row[0], row[1], row[2]);
  w->Save();
  return IniHandler::Create(win::DataFile("Stavelo.ini"), IniHandler::DefaultOptions(), nullptr, true);
}

}  // namespace editest
