// Speed of the library against the same work done with raw SQLite prepared statements on the
// same station file: a find by key, a keyed step to the next record, and inserts inside one
// transaction, on a table of 100 000 address records. The finds and steps are measured once
// more inside one read transaction, raw and through the library's read snapshot: the engine's
// floor once its per-statement read locking is paid only once.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CallBench.h"
#include "SqliteBackend_p.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using callbench::Key;

namespace {

// The station with its filled table, a library connection and a raw SQLite connection.
struct World {
  TempStation station;
  int32_t conn = 0;
  sqlite3* raw = nullptr;
  int newLib = 0, newRaw = 0;

  World() {
    if (Connect(station.Path(), &conn) != 0) throw std::runtime_error("connect");
    callbench::Fill(conn);
    sqlite3_open_v2(station.Path().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    qeldb::sqlite::RegisterCollation(raw);
    sqlite3_busy_timeout(raw, 30000);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, qeldb::sqlite::kTuning, nullptr, nullptr, nullptr);
  }
  ~World() {
    sqlite3_close_v2(raw);
    FreeDbHandler(conn);
  }
};

World& W(const std::string& name) { return callbench::WorldOf<World>(name); }

sqlite3_stmt* Prepare(World& w, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(w.raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(w.raw));
  return s;
}

// What a raw caller does with a row: its columns into a record of the same layout.
void CopyRow(sqlite3_stmt* s, uint8_t* rec) {
  callbench::CopyRow(
      rec, [s](int c) { return sqlite3_column_text(s, c); }, [s](int c) { return sqlite3_column_bytes(s, c); },
      sqlite3_column_int64(s, 5));
}

const char* kColumns =
    "SELECT \"$REC\",\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\" FROM \"QDBTEST$CIMTAB\"";

// Holds one read transaction over a benchmark's loop: raw, or the library's read snapshot.
class Snapshot {
public:
  Snapshot(World& w, bool on, bool library) : w_(w), on_(on), library_(library) {
    if (!on_) return;
    if (library_)
      BeginReadTransaction(w_.conn);
    else
      sqlite3_exec(w_.raw, "BEGIN", nullptr, nullptr, nullptr);
  }
  ~Snapshot() {
    if (!on_) return;
    if (library_)
      EndReadTransaction(w_.conn);
    else
      sqlite3_exec(w_.raw, "COMMIT", nullptr, nullptr, nullptr);
  }

private:
  World& w_;
  bool on_, library_;
};

void FindLibrary(benchmark::State& state, World& w, bool snapshot) {
  Snapshot held(w, snapshot, true);
  callbench::FindLoop(state, w.conn);
}

void FindRecLibrary(benchmark::State& state) { FindLibrary(state, W(__func__), false); }
void FindRecLibrarySnapshot(benchmark::State& state) { FindLibrary(state, W(__func__), true); }

void FindRaw(benchmark::State& state, World& w, bool snapshot) {
  sqlite3_stmt* s = Prepare(w, (std::string(kColumns) + " WHERE \"C_ID\"=?1 ORDER BY \"$REC\" LIMIT 1").c_str());
  uint8_t rec[callbench::kRecordSize];
  int64_t i = 0;
  Snapshot held(w, snapshot, false);
  for (auto _ : state) {
    const std::string key = callbench::FindKey(i++);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("not found");
    CopyRow(s, rec);
    benchmark::DoNotOptimize(rec);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

void FindRecRaw(benchmark::State& state) { FindRaw(state, W(__func__), false); }
void FindRecRawSnapshot(benchmark::State& state) { FindRaw(state, W(__func__), true); }

void NextLibrary(benchmark::State& state, World& w, bool snapshot) {
  Snapshot held(w, snapshot, true);
  callbench::NextLoop(state, w.conn);
}

void NextRecLibrary(benchmark::State& state) { NextLibrary(state, W(__func__), false); }
void NextRecLibrarySnapshot(benchmark::State& state) { NextLibrary(state, W(__func__), true); }

void NextRaw(benchmark::State& state, World& w, bool snapshot) {
  sqlite3_stmt* next =
      Prepare(w, (std::string(kColumns) + " WHERE \"C_ID\">?1 ORDER BY \"C_ID\",\"$REC\" LIMIT 1").c_str());
  sqlite3_stmt* first = Prepare(w, (std::string(kColumns) + " ORDER BY \"C_ID\",\"$REC\" LIMIT 1").c_str());
  uint8_t rec[callbench::kRecordSize];
  std::string last;
  auto take = [&](sqlite3_stmt* s) {
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    if (row) {
      CopyRow(s, rec);
      last.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    }
    sqlite3_reset(s);
    return row;
  };
  take(first);
  {
    Snapshot held(w, snapshot, false);
    for (auto _ : state) {
      sqlite3_bind_text(next, 1, last.data(), static_cast<int>(last.size()), SQLITE_TRANSIENT);
      if (!take(next)) take(first);
      benchmark::DoNotOptimize(rec);
    }
  }
  sqlite3_finalize(next);
  sqlite3_finalize(first);
}

void NextRecRaw(benchmark::State& state) { NextRaw(state, W(__func__), false); }
void NextRecRawSnapshot(benchmark::State& state) { NextRaw(state, W(__func__), true); }

void NewRecLibrary(benchmark::State& state) {
  World& w = W(__func__);
  callbench::NewLoop(state, w.conn, w.newLib);
}

void NewRecRaw(benchmark::State& state) {
  World& w = W(__func__);
  sqlite3_stmt* s =
      Prepare(w,
              "INSERT INTO \"QDBTEST$CIMTAB\" (\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\") "
              "VALUES (?1,?2,?3,?4,?5)");
  const std::string& street = callbench::Street();
  sqlite3_exec(w.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    const std::string key = Key("R", w.newRaw);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "1117", 4, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, "Budapest", 8, SQLITE_STATIC);
    sqlite3_bind_text(s, 4, street.data(), static_cast<int>(street.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 5, w.newRaw++);
    if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("insert");
    sqlite3_reset(s);
  }
  sqlite3_exec(w.raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(s);
}

}  // namespace

BENCHMARK(FindRecLibrary);
BENCHMARK(FindRecRaw);
BENCHMARK(FindRecRawSnapshot);
BENCHMARK(FindRecLibrarySnapshot);
BENCHMARK(NextRecLibrary);
BENCHMARK(NextRecRaw);
BENCHMARK(NextRecRawSnapshot);
BENCHMARK(NextRecLibrarySnapshot);
BENCHMARK(NewRecLibrary);
BENCHMARK(NewRecRaw);

// Per call the library answers for its own work against the same per-call statements; the
// snapshot rows show what the per-statement read locking costs (the engine's floor).
int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"FindRecLibrary", "FindRecRaw", 1.5},
                                 {"NextRecLibrary", "NextRecRaw", 1.5},
                                 {"NewRecLibrary", "NewRecRaw", 1.5},
                                 {"FindRecLibrary", "FindRecRawSnapshot", 0},
                                 {"FindRecRaw", "FindRecRawSnapshot", 0},
                                 {"FindRecLibrarySnapshot", "FindRecRawSnapshot", 1.5},
                                 {"NextRecLibrary", "NextRecRawSnapshot", 0},
                                 {"NextRecRaw", "NextRecRawSnapshot", 0},
                                 {"NextRecLibrarySnapshot", "NextRecRawSnapshot", 1.5}});
}
