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
#include "SqliteBackend_p.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

const int kRows = qeltest::Sized(100000, 1000);

std::string Key(const char* prefix, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%08d", prefix, i);
  return buf;
}

// The station with its filled table, a library connection and a raw SQLite connection.
struct World {
  TempStation station;
  int32_t conn = 0;
  sqlite3* raw = nullptr;
  int newLib = 0, newRaw = 0;

  World() {
    if (Connect(station.Path(), &conn) != 0) throw std::runtime_error("connect");
    BeginTransaction(conn, "", 0, nullptr);
    for (int i = 0; i < kRows; ++i) {
      // Scattered keys, so key order differs from insertion order.
      const int k = static_cast<int>((static_cast<int64_t>(i) * 7919) % kRows);
      Rec r(kCimtab);
      r.Text("C_ID", Key("K", k)).Text("C_IRSZAM", "1117").Text("C_TELEPULES", "Budapest")
          .Text("C_KOZTER", "Irinyi József utca").Int("C_SZAM", i);
      if (NewRec(conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) throw std::runtime_error("fill");
    }
    EndTransaction(conn, 1);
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

// Each benchmark gets a station of its own, so none runs on what another left behind.
World& W(const std::string& name) {
  static std::map<std::string, std::unique_ptr<World>> worlds;
  std::unique_ptr<World>& w = worlds[name];
  if (!w) w = std::make_unique<World>();
  return *w;
}

sqlite3_stmt* Prepare(World& w, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(w.raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(w.raw));
  return s;
}

// What a raw caller does with a row: its columns into a record of the same layout.
void CopyRow(sqlite3_stmt* s, uint8_t* rec) {
  std::memset(rec, 0, 191);
  const int widths[] = {24, 31, 31, 81};
  int off = 0;
  for (int c = 0; c < 4; ++c) {
    const int n = sqlite3_column_bytes(s, c + 1);
    std::memcpy(rec + off, sqlite3_column_text(s, c + 1), static_cast<size_t>(n < widths[c] ? n : widths[c] - 1));
    off += widths[c];
  }
  const auto v = static_cast<int32_t>(sqlite3_column_int64(s, 5));
  std::memcpy(rec + off, &v, 4);
}

const char* kColumns = "SELECT \"$REC\",\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\" FROM \"QDBTEST$CIMTAB\"";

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
  DefineKey(w.conn, kDb, kCimtab, FieldNo(kCimtab, "C_ID"));
  Rec r(kCimtab);
  int64_t i = 0;  // the spread key of a long run passes 32 bits
  Snapshot held(w, snapshot, true);
  for (auto _ : state) {
    r.Text("C_ID", Key("K", static_cast<int>((i++ * 104729) % kRows)));
    if (FindRec(w.conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) state.SkipWithError("not found");
  }
}

void FindRecLibrary(benchmark::State& state) { FindLibrary(state, W(__func__), false); }
void FindRecLibrarySnapshot(benchmark::State& state) { FindLibrary(state, W(__func__), true); }

void FindRaw(benchmark::State& state, World& w, bool snapshot) {
  sqlite3_stmt* s = Prepare(w, (std::string(kColumns) + " WHERE \"C_ID\"=?1 ORDER BY \"$REC\" LIMIT 1").c_str());
  uint8_t rec[191];
  int64_t i = 0;
  Snapshot held(w, snapshot, false);
  for (auto _ : state) {
    const std::string key = Key("K", static_cast<int>((i++ * 104729) % kRows));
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
  DefineKey(w.conn, kDb, kCimtab, FieldNo(kCimtab, "C_ID"));
  const int32_t size = Rec(kCimtab).Size();
  void* buf = nullptr;
  FirstRec(w.conn, kDb, kCimtab, size, &buf);
  FreePtr(buf);
  Snapshot held(w, snapshot, true);
  for (auto _ : state) {
    if (NextRec(w.conn, kDb, kCimtab, size, &buf) != 0) {
      FirstRec(w.conn, kDb, kCimtab, size, &buf);
    }
    FreePtr(buf);
  }
}

void NextRecLibrary(benchmark::State& state) { NextLibrary(state, W(__func__), false); }
void NextRecLibrarySnapshot(benchmark::State& state) { NextLibrary(state, W(__func__), true); }

void NextRaw(benchmark::State& state, World& w, bool snapshot) {
  sqlite3_stmt* next =
      Prepare(w, (std::string(kColumns) + " WHERE \"C_ID\">?1 ORDER BY \"C_ID\",\"$REC\" LIMIT 1").c_str());
  sqlite3_stmt* first = Prepare(w, (std::string(kColumns) + " ORDER BY \"C_ID\",\"$REC\" LIMIT 1").c_str());
  uint8_t rec[191];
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
  Rec r(kCimtab);
  r.Text("C_IRSZAM", "1117").Text("C_TELEPULES", "Budapest").Text("C_KOZTER", "Irinyi József utca");
  BeginTransaction(w.conn, "", 0, nullptr);
  for (auto _ : state) {
    r.Text("C_ID", Key("L", w.newLib)).Int("C_SZAM", w.newLib);
    ++w.newLib;
    if (NewRec(w.conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) state.SkipWithError("insert");
  }
  EndTransaction(w.conn, 1);
}

void NewRecRaw(benchmark::State& state) {
  World& w = W(__func__);
  sqlite3_stmt* s = Prepare(w,
      "INSERT INTO \"QDBTEST$CIMTAB\" (\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\") "
      "VALUES (?1,?2,?3,?4,?5)");
  const std::string street = "Irinyi J\xC3\xB3zsef utca";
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
