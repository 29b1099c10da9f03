// Helpers every test folder shares: a temporary folder removed after the test, environment
// variables set for one test and restored afterwards, and files planted as another account.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace qeltest {

// Where a workplace started by a test (ChildProcess.h) lists the temporary folders it makes.
inline constexpr const char* kChildFoldersVariable = "QELTEST_CHILD_FOLDERS";

// Removes a folder with everything in it, also files a test made read-only.
inline void RemoveTree(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir, ec);
}

// A fresh folder under the system's temporary folder; removed with everything in it, also files a
// test made read-only. A workplace started by a test lists it for the test program to remove: the
// workplace may be killed, or end without freeing it (a station it handed over).
class TempDir {
public:
  // The login names a station file by its path, in at most 31 bytes: a station made in the folder
  // ("<parent>/<prefix>.XXXXXX/station.db") must fit whatever TMPDIR is, else /tmp is its parent.
  static std::string Parent(const char* prefix) {
    constexpr size_t kStationPath = 31, kFolderTail = 8 /* ".XXXXXX/" */, kStationName = 10 /* station.db */;
    const std::string system = std::filesystem::temp_directory_path().string();
    return system.size() + 1 + std::strlen(prefix) + kFolderTail + kStationName <= kStationPath ? system : "/tmp";
  }
  explicit TempDir(const char* prefix = "qeltest") {
    std::string templ = Parent(prefix) + "/" + prefix + ".XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    if (const char* list = std::getenv(kChildFoldersVariable)) std::ofstream(list, std::ios::app) << dir_ << '\n';
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { RemoveTree(dir_); }

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes a file (creating its folders) and returns its path.
  std::string Make(const std::string& name, const std::string& content = "abc") const {
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Content(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::string dir_;
};

// A file as another account that can write a shared folder would plant it: world-writable and,
// when the test runs as root, owned by "nobody" (65534). The owner it got, or -1.
inline long PlantForeignFile(const std::string& path, const std::string& content = "planted") {
  std::ofstream(path, std::ios::binary) << content;
  if (::chmod(path.c_str(), 0666) != 0) return -1;
  if (::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) != 0) return -1;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_uid) : -1;
}

// True when the file at `path` is the running account's own, mode 0600 and no symbolic link.
inline ::testing::AssertionResult IsPrivateFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return ::testing::AssertionFailure() << path << " is missing";
  if (!S_ISREG(st.st_mode)) return ::testing::AssertionFailure() << path << " is no regular file";
  if (st.st_uid != ::geteuid()) return ::testing::AssertionFailure() << path << " belongs to " << st.st_uid;
  if ((st.st_mode & 07777) != 0600)
    return ::testing::AssertionFailure() << path << " has mode " << std::oct << (st.st_mode & 07777);
  return ::testing::AssertionSuccess();
}

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard {
public:
  EnvGuard() = default;
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // A null value clears the variable.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace qeltest
