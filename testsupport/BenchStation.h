// The station a benchmark works on: a folder of its own under /tmp, removed with the object; the
// installation's settings in the environment; the station file made by the creation tool, seed
// files loaded in one run, and the user block that logs its first user in.
#pragma once

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "StationCache.h"
#include "UserBlock.h"

namespace qeltest {

// Benchmarks keep their stations alive to the end on purpose (a static never destroyed), so the
// folders are removed when the program exits.
inline std::vector<std::string>& BenchStationFolders() {
  static auto* folders = new std::vector<std::string>();
  return *folders;
}
inline void RemoveBenchStationFolders() {
  std::error_code ec;
  for (const std::string& folder : BenchStationFolders()) std::filesystem::remove_all(folder, ec);
}

class BenchStation {
public:
  static constexpr const char* kFile = "station.db";
  static constexpr const char* kUser = "ADMIN";
  static constexpr const char* kPassword = "BENCH-123";

  // `libraryVariable` names where the client layer finds `library`; `tool` is the creation tool;
  // `securityCode` the installation's security code, or null for none.
  BenchStation(const std::string& prefix, const char* libraryVariable, const std::string& library, std::string tool,
               const char* securityCode = nullptr)
      : tool_(std::move(tool)) {
    std::string pattern = prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    static const bool removedAtExit = std::atexit(RemoveBenchStationFolders) == 0;
    (void)removedAtExit;
    BenchStationFolders().push_back(dir_);
    ::setenv(libraryVariable, library.c_str(), 1);
    if (securityCode != nullptr)
      ::setenv("STAVELO_SECURITY_CODE", securityCode, 1);
    else
      ::unsetenv("STAVELO_SECURITY_CODE");
    ::setenv("STAVELO_ADMIN_PASSWORD", kPassword, 1);
    ::unsetenv("STAVELO_ACCESS_CODE");
    ::setenv("QELDB_SERVER_DIR", dir_.c_str(), 1);
    // The client configuration is the station's own from the start: the creation tool and the seed
    // runs must not read the installation settings of whoever runs the benchmark.
    const std::string clients = dir_ + "/plvdbclients.ini";
    std::ofstream(clients) << "[STAVELO]\nserver=" << kFile << "\ntimeout=5\n";
    ::setenv("STAVELO_CLIENTS", clients.c_str(), 1);
    if (!CreateStation(tool_, Path())) throw std::runtime_error("the creation tool failed");
  }
  BenchStation(const BenchStation&) = delete;
  BenchStation& operator=(const BenchStation&) = delete;
  ~BenchStation() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  const std::string& Dir() const { return dir_; }
  std::string Path() const { return dir_ + "/" + kFile; }
  // Loads the seed files in their order; throws when one cannot be loaded.
  void Seed(const std::vector<std::string>& seeds) const {
    if (!LoadSeeds(tool_, seeds, Path())) throw std::runtime_error("seed");
  }
  std::vector<uint8_t> LoginBlock() const { return UserBlockBytes(kFile, kUser, kPassword); }

private:
  std::string tool_;
  std::string dir_;
};

}  // namespace qeltest
