// The run's data folder, fixed at its first use.
#include "Win/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "Win/Registry.h"

namespace win {
namespace {

std::mutex folderLock;
std::optional<std::string> fixedFolder;

const char* DataEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Makes the folder and any missing parent; only the folders made here get 0700 (the parents of a
// chosen path are the user's business).
void MakeFolder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw std::system_error(ENOTDIR, std::generic_category(), path);
    return;
  }
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolder(path.substr(0, slash));
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) throw std::system_error(errno, std::generic_category(), path);
}

}  // namespace

std::string DataFolderPath() {
  if (const char* chosen = DataEnv("STAVELO_DATA")) return chosen;
  if (auto setting = InstallationSetting("STAVELO_DATA", "DataFolder"); setting && !setting->empty()) return *setting;
  if (const char* xdg = DataEnv("XDG_DATA_HOME")) return std::string(xdg) + "/stavelo";
  const char* home = DataEnv("HOME");
  return std::string(home != nullptr ? home : "") + "/.local/share/stavelo";
}

const std::string& DataFolder() {
  std::lock_guard<std::mutex> guard(folderLock);
  if (!fixedFolder) {
    std::string path = DataFolderPath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    MakeFolder(path);
    fixedFolder = std::move(path);
  }
  return *fixedFolder;
}

std::string DataFile(std::string_view name) { return DataFolder() + "/" + std::string(name); }

void ResetDataFolder() {
  std::lock_guard<std::mutex> guard(folderLock);
  fixedFolder.reset();
}

}  // namespace win
