// The run's data folder, fixed at its first use.
#include "Win/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "Win/Registry.h"

namespace win {
namespace {

// Guards fixedFolder, both while DataFolder() fixes it and while ResetDataFolder() clears it.
std::mutex folderLock;
std::optional<std::string> fixedFolder;

// A variable set to the empty string counts as unset, so the search goes on to the next source.
const char* DataEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The mask drops the file type bits: 0100755 prints as 0755. Four digits at most fit the buffer.
std::string OctalMode(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

// Makes the folder and any missing parent; only the folders made here get 0700 (the parents of a
// chosen path are the user's business).
void MakeFolder(const std::string& path) {
  // stat follows links, so a parent that is a link to a folder is accepted as a folder.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw std::system_error(ENOTDIR, std::generic_category(), path);
    return;
  }
  // The recursion ends at the first existing parent, at the root, or at a relative name without a
  // slash.
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolder(path.substr(0, slash));
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::system_error(errno, std::generic_category(), path);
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
  // Held through checking and creation, so threads racing for the first call get the same folder.
  // After an exception nothing is fixed and the next call tries again.
  std::lock_guard<std::mutex> guard(folderLock);
  if (!fixedFolder) {
    // Trailing slashes go before lstat, because "link/" would be resolved to the link's target and
    // hide the link; "/" itself stays.
    std::string path = DataFolderPath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      // Only the folder itself is checked: its parents are the user's business.
      const std::string why = DataFolderProblem(path);
      if (!why.empty()) throw DataFolderRefused(path, why);
    } else {
      MakeFolder(path);
    }
    fixedFolder = std::move(path);
  }
  return *fixedFolder;
}

std::string DataFolderProblem(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::error_code(errno, std::generic_category()).message();
  // Comes before the folder test, since lstat reports a link as no folder and the reason would be
  // less exact.
  if (S_ISLNK(st.st_mode)) return "szimbolikus link";
  if (!S_ISDIR(st.st_mode)) return "nem mappa";
  if (st.st_uid != ::geteuid()) return "más felhasználóé (tulajdonos: " + std::to_string(st.st_uid) + ")";
  // Mode 0755 passes; 0775 has the group's write bit and is refused.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "a csoport vagy mások is írhatják (mód: " + OctalMode(st.st_mode) + ")";
  return {};
}

int OpenPrivateFile(const std::string& path, int flags, std::string* why) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_EXCL makes this succeed for a file created right here, which therefore needs no ownership
    // check.
    int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);  // whatever the umask took away
      return fd;
    }
    if (errno != EEXIST) break;
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // removed in between: create it after all
      break;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the file returned even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0600)
      return fd;
    ::close(fd);
    if (why != nullptr)
      *why = path + " is not a private file of this account (owner " + std::to_string(st.st_uid) + ", mode " +
             OctalMode(st.st_mode) + "); remove it";
    return -1;
  }
  if (why != nullptr) {
    // O_NOFOLLOW answers a link in the file's own place with ELOOP, whose text misleads.
    *why = errno == ELOOP ? path + " is a symbolic link, not a file of its own; remove it"
                          : "cannot open " + path + ": " + std::error_code(errno, std::generic_category()).message();
  }
  return -1;
}

std::string DataFile(std::string_view name) { return DataFolder() + "/" + std::string(name); }

void ResetDataFolder() {
  // References returned by earlier DataFolder() calls must not be used after this.
  std::lock_guard<std::mutex> guard(folderLock);
  fixedFolder.reset();
}

}  // namespace win
