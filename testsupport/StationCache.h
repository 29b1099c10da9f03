// A new station as the creation tool makes it with no other argument, copied from one the same
// tool made before with the same settings. Nearly every test starts from such a station; a copy
// costs a small part of a creation, and a new tool or library (another build) makes a new one.
// Seed files go into a station with one run of the tool for all of them.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "RunTool.h"

namespace qeltest {

namespace station_cache {

inline void Mix(uint64_t& hash, const std::string& text) {
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  hash = (hash ^ 0xff) * 1099511628211ULL;
}

inline void MixFile(uint64_t& hash, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Mix(hash, path + " missing");
  Mix(hash, path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                std::to_string(st.st_mtim.tv_nsec));
}

// What a plain creation depends on: the tool and the library beside it, and the settings it reads
// from the environment. The client configuration and the server folder name this test's own files
// and play no part in making a station file.
inline std::string Key(const std::string& tool) {
  uint64_t hash = 1469598103934665603ULL;
  MixFile(hash, tool);
  MixFile(hash, (std::filesystem::path(tool).parent_path() / "libqeldbcli.so").string());
  std::vector<std::string> settings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const bool ours = entry.rfind("STAVELO_", 0) == 0 || entry.rfind("QELDB_", 0) == 0 ||
                      entry.rfind("TZ=", 0) == 0 || entry.rfind("LANG=", 0) == 0;
    if (ours && entry.rfind("STAVELO_CLIENTS=", 0) != 0 && entry.rfind("QELDB_SERVER_DIR=", 0) != 0)
      settings.push_back(entry);
  }
  std::sort(settings.begin(), settings.end());
  for (const std::string& s : settings) Mix(hash, s);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Copies the station "station.db" of `from` and the files beside it that carry its name to
// `station` and its own such files, private to the running account.
inline bool CopyStation(const std::filesystem::path& from, const std::string& station) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("station.db", 0) != 0) continue;
    const std::string target = station + name.substr(std::string("station.db").size());
    if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec)) return false;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
    if (ec) return false;
  }
  return !ec && fs::exists(station);
}

}  // namespace station_cache

// Makes `station` (a file that does not exist yet) as `tool` would with `station` as its only
// argument. The first call for a tool and its settings makes the copy beside the tool (or in
// QEL_STATION_CACHE).
inline bool CreateStation(const std::string& tool, const std::string& station) {
  namespace fs = std::filesystem;
  // QEL_STATION_CACHE names another folder for the copies: an empty one gives a run that makes
  // every station afresh, as on a machine where nothing ran before.
  const char* elsewhere = std::getenv("QEL_STATION_CACHE");
  const fs::path root = elsewhere != nullptr && *elsewhere != 0 ? fs::path(elsewhere)
                                                                 : fs::path(tool).parent_path() / ".station-cache";
  const fs::path ready = root / station_cache::Key(tool);
  std::error_code ec;
  if (fs::exists(ready / "station.db", ec)) return station_cache::CopyStation(ready, station);

  fs::create_directories(root, ec);
  std::string work = (root / "new.XXXXXX").string();
  if (::mkdtemp(work.data()) == nullptr) return RunQuietly(tool, {station});
  if (!RunQuietly(tool, {(fs::path(work) / "station.db").string()})) {
    fs::remove_all(work, ec);
    return false;
  }
  // Another test may have made the same one meanwhile: then its copy stays and this one goes.
  fs::rename(work, ready, ec);
  const bool copied = station_cache::CopyStation(ec ? fs::path(work) : ready, station);
  if (ec) fs::remove_all(work, ec);
  return copied;
}

// Loads the seed files into `station` in their order, each whole or not at all, in one run of
// `tool`; false when one of them could not be loaded (the tool names it on its error output).
inline bool LoadSeeds(const std::string& tool, const std::vector<std::string>& seeds, const std::string& station) {
  // The demo seeds date their rows from the day the station is made; a module test that loads them
  // reads them as made on the day its expectations were written (19 Dec 2026, 12:00 in Budapest),
  // whatever day it runs. A test that sets the creation clock itself keeps its own.
  ::setenv("QELDB_CREATE_TIME", "1797678000", 0);
  std::vector<std::string> args;
  for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
  args.push_back(station);
  return seeds.empty() || RunQuietly(tool, std::move(args));
}

}  // namespace qeltest
