// The run's data folder: where every file lives that the system keeps "in the current folder"
// (settings files, logs, the station database). Fixed once per process from a setting, never the
// working folder, and created private to the running account.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace win {

// An existing data folder that another account could have planted or can change.
class DataFolderRefused : public std::system_error {
public:
  DataFolderRefused(std::string folder, std::string reason)
      : std::system_error(EPERM, std::generic_category(), folder + ": " + reason),
        folder_(std::move(folder)),
        reason_(std::move(reason)) {}
  const std::string& Folder() const { return folder_; }
  const std::string& Reason() const { return reason_; }

private:
  std::string folder_;
  std::string reason_;
};

// Where the folder would be: $STAVELO_DATA, else DataFolder of [Installation] in the client
// configuration file, else $XDG_DATA_HOME/stavelo, else $HOME/.local/share/stavelo.
std::string DataFolderPath();

// The folder fixed at the first call (later changes of the settings do not move it), created with
// mode 0700 when missing. Raises std::system_error when it cannot be created or is no folder, and
// DataFolderRefused when an existing one is a link, belongs to another account or is writable by
// group or others.
const std::string& DataFolder();
// Why an existing folder is unfit as the data folder; empty when it is fit.
std::string DataFolderProblem(const std::string& path);
// A file of the data folder: DataFolder() + "/" + name.
std::string DataFile(std::string_view name);

// Opens `path` with `flags` (access and O_APPEND), never through a symbolic link, creating it 0600
// when missing. A file found there is used only when it is a regular file of the running account
// with mode 0600: another account that can write the folder could have planted it. The descriptor,
// or -1 with the reason (naming the file) in `why`.
int OpenPrivateFile(const std::string& path, int flags, std::string* why);

// For tests: forget the fixed folder, so the next call reads the settings again.
void ResetDataFolder();

}  // namespace win
