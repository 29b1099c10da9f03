// Speed of closing an A1 instrument test of the kind fixture (remarks, every checked field
// stored, the row closed and released) against the same field rows and the row's close written
// in one raw SQLite transaction on the same station file, with the row's lock taken and released
// raw as well. A new test is started for each close, outside the timing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "SqliteStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelMuszMap.h"

namespace {

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

const std::string kVehicle = Id(31);
const std::string kIssuer = Id(81);

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/qelclosebench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL,
                     "31415926") {
    std::vector<std::string> seeds;
    for (const char* file :
         {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.mtt.seed",
          "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed", "NOXKNAPLO.close.seed"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + file);
    Seed(seeds);
    connection_ = qeltest::LoggedInConnection(*this);
    if (map.Init(connection_) != 0) throw std::runtime_error("init");
    std::string err;
    if (map.LoadCertificateKind(Id(1), &err) != 0) throw std::runtime_error("kind: " + err);
    if (!map.SetValue("MUSZER_GYARISZAM", "200", &err)) throw std::runtime_error("instrument: " + err);
    map.SetValue("TANUSITVANYADO_AZON", kIssuer, &err);
    map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", &err);
    map.SetValue("GY_ZARASSZOG_MIN", "40", &err);
    map.SetValue("GY_ZARASSZOG_MAX", "51", &err);
    map.GetCheckedFieldNames(fields);
  }

  // A test of the vehicle started anew, with its remark as the frame leaves it.
  bool Start() {
    std::string err;
    map.SetMeresId("");
    map.SetValue("MEGJEGYZES", "Első sor\r\nmásodik sor", &err);
    return map.CreateMtt(kVehicle, kIssuer) == 0;
  }

  QelMuszMap map;
  std::vector<std::string> fields;

private:
  int32_t connection_ = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_Close(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    state.PauseTiming();
    const bool started = station.Start();
    state.ResumeTiming();
    std::string err;
    if (!started || station.map.CloseTanusitvany(Id(1), kVehicle, 1, false, &err) != 0) {
      state.SkipWithError(("close: " + err).c_str());
      break;
    }
  }
  state.counters["fields"] = static_cast<double>(station.fields.size());
}

// The raw side on the same station file, as the close writes it: the row's lock taken in the
// lock file, then in one transaction committed as the library commits (WAL, synchronous FULL) the
// field rows the last close stored inserted again under a test of its own (a new test's rows are
// all new) and that test's row closed, then the lock released. The test's row is made before each
// close, outside the timing, as the system's is.
struct Raw {
  struct Row {
    std::string name, value, mark;
  };

  Raw() : file(TheStation().Path(), true), locks(TheStation().Path() + "-locks", true) {
    sqlite3* db = file.Db();
    // The library's settings: commits synced in full, its page cache and the file mapped.
    sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-8192; PRAGMA mmap_size=268435456", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(locks.Db(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The rows of the newest closed test, as the system stored them.
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT MTM_NAME, MTTM_ERTEK, HASHMARK FROM \"NOXKNAPLO$MUSZERTAN_TAN_MEZO\" WHERE MTT_ID = "
        "(SELECT MTT_ID FROM \"NOXKNAPLO$MUSZER_TANUSITVANY\" WHERE MTT_STATUS = 1 ORDER BY \"$REC\" DESC "
        "LIMIT 1) ORDER BY \"$REC\"",
        -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
      Row row;
      for (int c = 0; c < 3; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
        (c == 0 ? row.name : c == 1 ? row.value : row.mark) = text != nullptr ? text : "";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(read);
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"NOXKNAPLO$MUSZER_TANUSITVANY\" (MTT_ID, MTT_TYPE, DOL_ID, GJ_ID, MTT_STATUS, "
                       "MTT_CREATED) VALUES (?1, '1', ?2, ?3, 0, 39614.5)",
                       -1, &create, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"NOXKNAPLO$MUSZERTAN_TAN_MEZO\" (MTT_ID, MTM_NAME, MTTM_ERTEK, HASHMARK) "
                       "VALUES (?1, ?2, ?3, ?4)",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE \"NOXKNAPLO$MUSZER_TANUSITVANY\" SET MTT_FORM = ?2, MTT_STATUS = 1, MTT_RESULT = ?3, "
                       "MTT_CLOSED = 39614.6 WHERE MTT_ID = ?1",
                       -1, &close, nullptr);
    sqlite3_prepare_v2(locks.Db(), "INSERT INTO qeldb_lock (db, tab, num, owner) VALUES (99, 99, ?1, -1)", -1, &lock,
                       nullptr);
    sqlite3_prepare_v2(locks.Db(), "DELETE FROM qeldb_lock WHERE db = 99 AND tab = 99 AND num = ?1 AND owner = -1", -1,
                       &unlock, nullptr);
  }
  ~Raw() {
    for (sqlite3_stmt* s : {create, insert, close, lock, unlock}) sqlite3_finalize(s);
  }
  bool Ready() const { return !rows.empty() && create && insert && close && lock && unlock; }

  // A new test's row, committed.
  bool Start() {
    id = "9" + Id(++serial).substr(1);
    sqlite3_reset(create);
    sqlite3_bind_text(create, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(create, 2, kIssuer.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(create, 3, kVehicle.c_str(), -1, SQLITE_STATIC);
    return sqlite3_step(create) == SQLITE_DONE;
  }

  bool Close() {
    bool ok = Step(lock, serial);
    sqlite3* db = file.Db();
    ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Row& row : rows) {
      if (!ok) break;
      sqlite3_reset(insert);
      sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, row.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, row.value.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, row.mark.c_str(), -1, SQLITE_STATIC);
      ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    if (ok) {
      const std::string result = Id(1);
      sqlite3_reset(close);
      sqlite3_bind_text(close, 1, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(close, 2, Id(1).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(close, 3, result.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(close) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    return Step(unlock, serial) && ok;
  }

  qeltest::SqliteStation file, locks;
  std::vector<Row> rows;
  std::string id;
  // Counted on across the repetitions, each a Raw of its own on the same file.
  static inline int serial = 0;
  sqlite3_stmt *create = nullptr, *insert = nullptr, *close = nullptr, *lock = nullptr, *unlock = nullptr;

private:
  static bool Step(sqlite3_stmt* s, int n) {
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, n);
    return sqlite3_step(s) == SQLITE_DONE;
  }
};

void BM_RawClose(benchmark::State& state) {
  Raw raw;
  if (!raw.Ready()) {
    state.SkipWithError("run the close's benchmark first");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool started = raw.Start();
    state.ResumeTiming();
    if (!started || !raw.Close()) {
      state.SkipWithError(sqlite3_errmsg(raw.file.Db()));
      break;
    }
  }
  state.counters["fields"] = static_cast<double>(raw.rows.size());
}

BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
BENCHMARK(BM_RawClose)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));

}  // namespace

// The clerk waits for the close at the end of every test.
int main(int argc, char** argv) { return qeltest::RunWithRatios(argc, argv, {{"BM_Close", "BM_RawClose", 2.0}}); }
