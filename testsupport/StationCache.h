// A new station as the creation tool makes it with no other argument, copied from one the same
// tool made before with the same settings. Nearly every test starts from such a station; a copy
// costs a small part of a creation, and a new tool or library (another build) makes a new one.
// Seed files go into a station with one run of the tool for all of them, or, into a station still
// as it was made, as a copy of one seeded so before: most fixtures seed the same files.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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

// The bytes of the file at `path`, read in one go and hashed by the standard library: the test
// programs build without optimisation, and a loop of their own over every byte would cost each
// workplace of a kill loop more than its save.
inline void MixBytes(uint64_t& hash, const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
    std::fclose(f);
  } else {
    return Mix(hash, path + " missing");
  }
  Mix(hash, std::to_string(std::hash<std::string_view>{}(bytes)) + " " + std::to_string(bytes.size()));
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
    const bool ours = entry.rfind("STAVELO_", 0) == 0 || entry.rfind("QELDB_", 0) == 0 || entry.rfind("TZ=", 0) == 0 ||
                      entry.rfind("LANG=", 0) == 0;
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

// Where the copies lie: beside the tool, or in QEL_STATION_CACHE, which names another folder (an
// empty one gives a run that makes every station afresh, as on a machine where nothing ran before).
inline std::filesystem::path Root(const std::string& tool) {
  const char* elsewhere = std::getenv("QEL_STATION_CACHE");
  return elsewhere != nullptr && *elsewhere != 0 ? std::filesystem::path(elsewhere)
                                                 : std::filesystem::path(tool).parent_path() / ".station-cache";
}

// The copy `ready` ("station.db" and its files), made by `make` on a station of a new folder first
// when it is missing; `station` then takes a copy of it. False when `make` fails.
template <class Make>
bool CopyOfReady(const std::filesystem::path& ready, const std::string& station, Make make) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(ready / "station.db", ec)) return CopyStation(ready, station);
  fs::create_directories(ready.parent_path(), ec);
  std::string work = (ready.parent_path() / "new.XXXXXX").string();
  if (::mkdtemp(work.data()) == nullptr) return make(station);
  if (!make((fs::path(work) / "station.db").string())) {
    fs::remove_all(work, ec);
    return false;
  }
  // Another test may have made the same one meanwhile: then its copy stays and this one goes.
  fs::rename(work, ready, ec);
  const bool copied = CopyStation(ec ? fs::path(work) : ready, station);
  if (ec) fs::remove_all(work, ec);
  return copied;
}

// True when the files of `station` (it and those beside it that carry its name) are, byte for
// byte, those of the station "station.db" in `folder`.
inline bool SameStation(const std::filesystem::path& folder, const std::string& station) {
  namespace fs = std::filesystem;
  auto files = [](const fs::path& dir, const std::string& name) {
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind(name, 0) == 0) found.emplace_back(file.substr(name.size()), entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const fs::path own(station);
  const auto mine = files(own.parent_path(), own.filename().string());
  const auto theirs = files(folder, "station.db");
  if (mine.empty() || mine.size() != theirs.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    std::error_code ec;
    if (mine[i].first != theirs[i].first || fs::file_size(mine[i].second, ec) != fs::file_size(theirs[i].second, ec))
      return false;
    FILE* a = std::fopen(mine[i].second.c_str(), "rb");
    FILE* b = std::fopen(theirs[i].second.c_str(), "rb");
    bool same = a != nullptr && b != nullptr;
    std::vector<char> x(1 << 16), y(1 << 16);
    while (same) {
      const size_t n = std::fread(x.data(), 1, x.size(), a);
      same = std::fread(y.data(), 1, y.size(), b) == n &&
             std::equal(x.begin(), x.begin() + static_cast<long>(n), y.begin());
      if (n < x.size()) break;
    }
    if (a != nullptr) std::fclose(a);
    if (b != nullptr) std::fclose(b);
    if (!same) return false;
  }
  return true;
}

// Removes the oldest copies whose names start with `prefix` beyond the `keep` newest, so that
// seeds a test writes anew in each run do not fill the folder. A copy removed while another test
// copies it only costs that test its own seeding.
inline void KeepNewest(const std::filesystem::path& root, const std::string& prefix, size_t keep) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, fs::path>> copies;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0)
      copies.emplace_back(entry.last_write_time(ec), entry.path());
  if (copies.size() <= keep) return;
  std::sort(copies.begin(), copies.end());
  for (size_t i = 0; i + keep < copies.size(); ++i) fs::remove_all(copies[i].second, ec);
}

// The copy each station of this process was made from, by the station's path.
inline std::map<std::string, std::filesystem::path>& MadeFrom() {
  static std::map<std::string, std::filesystem::path> made;
  return made;
}

}  // namespace station_cache

// Makes `station` (a file that does not exist yet) as `tool` would with `station` as its only
// argument. The first call for a tool and its settings makes the copy beside the tool (or in
// QEL_STATION_CACHE).
inline bool CreateStation(const std::string& tool, const std::string& station) {
  const std::filesystem::path ready = station_cache::Root(tool) / station_cache::Key(tool);
  const bool made =
      station_cache::CopyOfReady(ready, station, [&](const std::string& file) { return RunQuietly(tool, {file}); });
  if (made) station_cache::MadeFrom()[station] = ready;
  return made;
}

// Loads the seed files into `station` in their order, each whole or not at all, in one run of
// `tool`; false when one of them could not be loaded (the tool names it on its error output).
// A station still as CreateStation made it takes them from a copy of one seeded the same way
// before (the same tool, settings and seed files), made at the first such call.
inline bool LoadSeeds(const std::string& tool, const std::vector<std::string>& seeds, const std::string& station) {
  // The demo seeds date their rows from the day the station is made; a module test that loads them
  // reads them as made on the day its expectations were written (19 Dec 2026, 12:00 in Budapest),
  // whatever day it runs. A test that sets the creation clock itself keeps its own.
  ::setenv("QELDB_CREATE_TIME", "1797678000", 0);
  if (seeds.empty()) return true;
  auto seed = [&](const std::string& file) {
    std::vector<std::string> args;
    for (const std::string& s : seeds) args.insert(args.end(), {"--seed", s});
    args.push_back(file);
    return RunQuietly(tool, std::move(args));
  };
  const auto from = station_cache::MadeFrom().find(station);
  if (from != station_cache::MadeFrom().end() && station_cache::SameStation(from->second, station)) {
    // What the seeding depends on besides the station: the tool and the settings it runs with
    // now, and the seed files' bytes (a test's generated seeds as well as the project's files).
    uint64_t hash = 1469598103934665603ULL;
    station_cache::Mix(hash, from->second.filename().string());
    station_cache::Mix(hash, station_cache::Key(tool));
    for (const std::string& s : seeds) station_cache::MixBytes(hash, s);
    char key[24];
    std::snprintf(key, sizeof key, "seeded-%016llx", static_cast<unsigned long long>(hash));
    const std::filesystem::path root = station_cache::Root(tool);
    const std::filesystem::path plain = from->second;
    const bool copied = station_cache::CopyOfReady(root / key, station, [&](const std::string& file) {
      station_cache::KeepNewest(root, "seeded-", 63);
      return station_cache::CopyStation(plain, file) && seed(file);
    });
    if (copied) return true;
  }
  return seed(station);
}

}  // namespace qeltest
