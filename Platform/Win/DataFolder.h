// The run's data folder: where every file lives that the system keeps "in the current folder"
// (settings files, logs, the station database). Fixed once per process from a setting, never the
// working folder, and created private to the running account.
#pragma once

#include <string>
#include <string_view>

namespace win {

// Where the folder would be: $STAVELO_DATA, else DataFolder of [Installation] in the client
// configuration file, else $XDG_DATA_HOME/stavelo, else $HOME/.local/share/stavelo.
std::string DataFolderPath();

// The folder fixed at the first call (later changes of the settings do not move it), created with
// mode 0700 when missing. Raises std::system_error when it cannot be created or is no folder.
const std::string& DataFolder();
// A file of the data folder: DataFolder() + "/" + name.
std::string DataFile(std::string_view name);

// For tests: forget the fixed folder, so the next call reads the settings again.
void ResetDataFolder();

}  // namespace win
