// A page's save killed at each of its writes in a workplace of its own: the child program makes
// its station as the page's tests make it, fills the page, hands the path of its station file over
// and waits; the test takes what the file holds, lets the child save with the store's failure
// switch set to kill it at write n, and sees what the file holds afterwards: sound, and either
// exactly what it held or all of the save. A killed program removes nothing, so the child's
// folder outlives it; the test removes it. Users link SQLite themselves.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"
#include "SqliteStation.h"

namespace qeltest {

// The child's side: says where its station file lies (and any other folder of its own the test is
// to read and remove, say a service's data), and waits for the word to save.
inline bool HandOverStation(ChildProcess& self, const std::string& file, const std::vector<std::string>& more = {}) {
  std::vector<std::string> paths = {file};
  paths.insert(paths.end(), more.begin(), more.end());
  for (const std::string& path : paths) {
    for (const char c : path) self.Send(c);
    self.Send('\n');
  }
  self.Send('\n');
  return self.Receive() == 'G';
}

// The test's side: the paths the child handed over, the station file first; empty when it ended
// before.
inline std::vector<std::string> ReceiveHanded(ChildProcess& child) {
  std::vector<std::string> handed;
  for (std::string path;;) {
    const char c = child.Receive();
    if (c == 0) return {};
    if (c != '\n') {
      path += c;
      continue;
    }
    if (path.empty()) return handed;
    handed.push_back(path);
    path.clear();
  }
}

// The test's side: removes what the child handed over (the station file's folder and the rest).
inline void RemoveHanded(const std::vector<std::string>& handed) {
  std::error_code ec;
  for (size_t i = 0; i < handed.size(); ++i)
    std::filesystem::remove_all(
        i == 0 ? std::filesystem::path(handed[i]).parent_path() : std::filesystem::path(handed[i]), ec);
}

// The child's side: the connection's nth write from now kills the program.
inline bool KillAtWrite(int32_t connection, int nth) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fail != nullptr && fail(connection, nth, QELDB_KILL_AT_WRITE) == 0;
}

// A page killed at a write, as a child role's body: made once and never freed (its station outlives
// the workplace for the test to read) and run with the server station's address when on one, then n.
template <class Page>
int RunKilledPage(ChildProcess& self, const std::vector<std::string>& args) {
  auto* page = new Page();
  return page->Run(self, std::stoi(args.back()), args.size() > 1 ? args[0] : "");
}

// Rows added per table, one "TABLE +n" a table.
inline std::string Listed(const std::map<std::string, long>& rows) {
  std::string out;
  for (const auto& [table, n] : rows) out += table + " +" + std::to_string(n) + "\n";
  return out;
}

// A station's digest, row counts and file blobs' bytes as one reader sees them; a station file's
// in one reading of its tables.
template <class Reader>
auto ReadStation(const Reader& reader) {
  return std::make_tuple(reader.Digest(), reader.RowCounts(), reader.BlobBytes());
}
inline auto ReadStation(const SqliteStation& reader) {
  SqliteStation::Reading all = reader.ReadAll();
  return std::make_tuple(all.digest, std::move(all.counts), all.blobBytes);
}

// The hooks of a kill loop on handed stations. `stored` sees what a run that completed added;
// `after`, when given, sees every run's handed paths (the station file first). `laterSteps` name
// (by the start of their tables' names) the writes a save makes after its commit as a step of their
// own, which a workplace killed in between may leave out whole.
struct HandedKillChecks {
  std::function<void(const SaveFootprint& added)> stored;
  std::function<void(bool completed, const std::vector<std::string>& handed)> after;
  std::vector<std::string> laterSteps;
};

// SQLite's integrity check of a station file, as the creation tool's check runs it but in this
// process: the station's collation is loaded from its module, so the text indexes are checked
// too. The findings; "ok" alone when the file is sound.
inline std::vector<std::string> IntegrityFindings(const std::string& file, const std::string& collationModule) {
  std::vector<std::string> findings;
  sqlite3* db = nullptr;
  char* message = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_busy_timeout(db, 30000) != SQLITE_OK || sqlite3_enable_load_extension(db, 1) != SQLITE_OK ||
      sqlite3_load_extension(db, collationModule.c_str(), nullptr, &message) != SQLITE_OK) {
    findings.push_back(file + ": " + (message ? message : db ? sqlite3_errmsg(db) : "no memory"));
    sqlite3_free(message);
    sqlite3_close(db);
    return findings;
  }
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(check)) == SQLITE_ROW)
      findings.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
  if (rc != SQLITE_DONE) findings.push_back(file + ": " + sqlite3_errmsg(db));
  sqlite3_finalize(check);
  sqlite3_close(db);
  return findings;
}

// The station files the workplaces make for themselves: read through SQLite, checked by the
// creation tool (or, given the collation's module, by the same check in this process, which
// spares a program's start at every kill point), removed with their folders.
struct FileStations {
  using Reader = SqliteStation;
  std::string checkTool;
  std::string collationModule;
  // Arguments naming the run's station, put before n: none, the workplace makes its own.
  std::vector<std::string> NewStation() const { return {}; }
  void Check(const std::string& file) const {
    if (collationModule.empty())
      EXPECT_TRUE(RunQuietly(checkTool, {"--check", file})) << file;
    else
      EXPECT_EQ(std::vector<std::string>{"ok"}, IntegrityFindings(file, collationModule)) << file;
  }
  void Remove(const std::vector<std::string>& handed) const { RemoveHanded(handed); }
};

// The test's side. `role` gets `args`, what `stations` names the run's station with, and then n;
// 0 from it means the save went through. A run killed before the commit must leave the station as
// it was; one killed after it (by a write that follows the commit) exactly the rows the completed
// run leaves. Answers the writes of the completed run.
template <class Stations, class = typename Stations::Reader>
inline int KillAtEachWriteOfAHandedStation(const std::string& role, const std::vector<std::string>& args,
                                           const Stations& stations, const HandedKillChecks& checks,
                                           int maxWrites = 200) {
  using Reader = typename Stations::Reader;
  std::string file;
  std::vector<std::string> handed;
  decltype(std::declval<Reader>().Digest()) before{};
  std::map<std::string, long> countsBefore;
  long bytesBefore = 0;
  // The killed runs that changed the station: where, and the rows they added.
  std::vector<std::pair<int, std::map<std::string, long>>> afterCommit;
  KillLoop loop;
  loop.maxWrites = maxWrites;
  loop.runKilledAt = [&](int nth) {
    std::vector<std::string> all = args;
    for (const std::string& arg : stations.NewStation()) all.push_back(arg);
    all.push_back(std::to_string(nth));
    ChildProcess child(role, all);
    handed = ReceiveHanded(child);
    if (handed.empty()) return child.Wait();
    file = handed.front();
    std::tie(before, countsBefore, bytesBefore) = ReadStation(Reader(file));
    child.Send('G');
    return child.Wait();
  };
  loop.check = [&](bool completed, int killedAt) {
    ASSERT_FALSE(handed.empty()) << "the workplace handed no station over";
    stations.Check(file);
    {
      const auto [digest, counts, bytes] = ReadStation(Reader(file));
      const SaveFootprint added = SaveFootprint::Between(countsBefore, bytesBefore, counts, bytes);
      if (completed)
        checks.stored(added);
      else if (before != digest)
        afterCommit.emplace_back(killedAt, added.rows);
      // Killed after the commit, the station holds what the completed run leaves, to the row,
      // but for a later step of its own that it holds whole or not at all.
      if (completed) {
        const std::map<std::string, long>& whole = added.rows;
        for (const auto& [at, rows] : afterCommit) {
          std::map<std::string, long> expected = whole;
          for (const std::string& step : checks.laterSteps) {
            const auto inStep = [&step](const std::pair<const std::string, long>& row) {
              return row.first.rfind(step, 0) == 0;
            };
            if (std::none_of(rows.begin(), rows.end(), inStep)) std::erase_if(expected, inStep);
          }
          EXPECT_EQ(Listed(expected), Listed(rows))
              << "killed at write " << at << ", the station holds part of the save";
        }
      }
    }
    if (checks.after) checks.after(completed, handed);
    stations.Remove(handed);
  };
  return loop.Run();
}

// The same on the station files the workplaces make, checked by `checkTool`.
inline int KillAtEachWriteOfAHandedStation(const std::string& role, const std::vector<std::string>& args,
                                           const std::string& checkTool, const HandedKillChecks& checks,
                                           int maxWrites = 200) {
  return KillAtEachWriteOfAHandedStation(role, args, FileStations{checkTool, {}}, checks, maxWrites);
}

}  // namespace qeltest
