// Speed of closing an A1 instrument test of the kind fixture (remarks, every checked field
// stored, the row closed and released) against the same field rows and the row's close written
// in one raw SQLite transaction. A new test is started for each close, outside the timing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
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
    for (const char* file : {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.mtt.seed",
                             "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed", "NOXKNAPLO.close.seed"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + file);
    Seed(seeds);
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection_) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection_, block.data()) != 0) throw std::runtime_error("login");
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

Station& TheStation() {
  static Station station;
  return station;
}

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

// The raw side: the checked fields' rows upserted and the test's row closed, one transaction.
struct Raw {
  Raw() {
    const std::string file = TheStation().Dir() + "/raw.db";
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS v (mtt TEXT, name TEXT, value TEXT, mark TEXT,"
                 " PRIMARY KEY (mtt, name)); CREATE TABLE IF NOT EXISTS t (mtt TEXT PRIMARY KEY, status INT,"
                 " result TEXT, closed TEXT); INSERT OR IGNORE INTO t VALUES ('RAW', 0, '', '')",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO v (mtt, name, value, mark) VALUES ('RAW', ?1, ?2, '0') ON CONFLICT (mtt, name) "
                       "DO UPDATE SET value = excluded.value, mark = excluded.mark",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "UPDATE t SET status = 1, result = ?1, closed = '20080615120000' WHERE mtt = 'RAW'", -1,
                       &close, nullptr);
  }
  ~Raw() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(close);
    sqlite3_close(db);
  }
  void Close(const std::vector<std::string>& fields) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const std::string& name : fields) {
      sqlite3_reset(upsert);
      sqlite3_bind_text(upsert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(upsert, 2, "érték", -1, SQLITE_STATIC);
      sqlite3_step(upsert);
    }
    sqlite3_reset(close);
    const std::string result = Id(1);
    sqlite3_bind_text(close, 1, result.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(close);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt *upsert = nullptr, *close = nullptr;
};

void BM_RawClose(benchmark::State& state) {
  Raw raw;
  const std::vector<std::string>& fields = TheStation().fields;
  for (auto _ : state) raw.Close(fields);
}

BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RawClose)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

// Reported only: the clerk waits for the close at the end of every test.
int main(int argc, char** argv) { return qeltest::RunWithRatios(argc, argv, {{"BM_Close", "BM_RawClose", 0}}); }
