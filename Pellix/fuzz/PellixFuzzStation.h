// The station both call fuzzers work on: made once per run by the creation tool in a folder of its
// own (removed at exit) with the library's seed and the given ones, and the library initialised
// on it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Pellix/Pellix.h"
#include "RunTool.h"

namespace pellixfuzz {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline void RemoveStation() {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
}

inline PellixLibrary* MakeLibrary(const char* prefix, const std::vector<std::string>& seeds) {
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) abort();
  Folder() = pattern;
  std::atexit(RemoveStation);
  const std::string clients = Folder() + "/plvdbclients.ini";
  std::ofstream(clients) << "[STAVELO]\nserver=station.db\ntimeout=5\n";
  const char* tool = std::getenv("PELLIX_FUZZ_CREATE_TOOL");
  const char* client = std::getenv("QELDBCLI_LIBRARY");
  if (tool == nullptr || client == nullptr) {
    std::fprintf(stderr, "PELLIX_FUZZ_CREATE_TOOL and QELDBCLI_LIBRARY name the creation tool and its library\n");
    abort();
  }
  setenv("QELDB_SERVER_DIR", Folder().c_str(), 1);
  setenv("QELDB_PASSWORD_HASH_COST", "min", 1);
  setenv("STAVELO_DATA", Folder().c_str(), 1);
  setenv("STAVELO_CLIENTS", clients.c_str(), 1);
  setenv("STAVELO_ADMIN_PASSWORD", "FUZZ-123", 1);
  setenv("PELLIX_SCHEMA_DIR", PELLIX_FUZZ_SCHEMAS, 1);
  unsetenv("STAVELO_SECURITY_CODE");
  unsetenv("STAVELO_ACCESS_CODE");
  std::vector<std::string> args;
  for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
  args.push_back(Folder() + "/station.db");
  if (!qeltest::RunQuietly(tool, args)) abort();
  auto* library = new PellixLibrary();
  if (library->Initialize("ADMIN", "FUZZ-123", "STAVELO", 0, "") != 0) {
    std::fprintf(stderr, "Pellix_Initialize: %s\n", library->GetErrorText());
    abort();
  }
  return library;
}

}  // namespace pellixfuzz
