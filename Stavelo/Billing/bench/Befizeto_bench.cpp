// Speed of the payer-type breakdown's selection ("Leválogatás") over 100 000 invoice headers,
// with the please-wait window and the message loop running after every header, against one
// grouped count over the same period straight on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "QelCliStl/FncLoader.h"
#include "TdmShared.h"
#include "TfraBefizetoBontas.h"
#include "Vcl/DateEdit.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"
#include "dm_BefizetoBontas.h"

namespace {

const int kHeaders = qeltest::Sized(100000, 1000);

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// yyyymmddhhmmss of UTC seconds.
std::string Number(time_t t) {
  struct tm u {};
  gmtime_r(&t, &u);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &u);
  return buf;
}

TDateTime Date(int y, int m, int d) {
  TDateTime t;
  TryEncodeDateTime(y, m, d, 0, 0, 0, 0, t);
  return t;
}

// A station with five payer types and 100 000 headers ten minutes apart from 2025-01-01 (UTC),
// nine in ten of them ordinary; logged in, the shared module bound, the two databases open.
class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/befizbench", FncLoader::kLibraryVariable, BEFIZ_BENCH_LIBRARY, BEFIZ_BENCH_CREATE_TOOL) {
    const std::string alap = Dir() + "/alap.seed", naplo = Dir() + "/naplo.seed";
    {
      std::ofstream a(alap), n(naplo);
      a << "database NOXKALAP\ntable UGYFBEFIZTIP UBFT_ID UBFT_NEV UBFT_AKTIV\n";
      for (int t = 1; t <= 5; ++t) a << "row " << Id(t) << " Tipus" << t << " 1\n";
      n << "database NOXKNAPLO\ntable SZAMLA_FEJ SZF_ID SZA_ID SZF_KELT UBFT_ID\n";
      const time_t start = 1735689600;  // 2025-01-01 00:00:00 UTC
      for (int i = 0; i < kHeaders; ++i)
        n << "row " << Id(100000 + i) << " " << Id(i % 10 == 9 ? 5 : 2) << " " << Number(start + 600 * i) << " "
          << Id(1 + i % 5) << "\n";
    }
    Seed({alap, naplo});
    Login();
  }
  ~Station() {
    shared_.reset();
  }

  TdmShared* Shared() const { return shared_.get(); }

private:
  void Login() {
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection_) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection_, block.data()) != 0) throw std::runtime_error("login");
    shared_ = std::make_unique<TdmShared>();
    shared_->SetConnection(connection_);
    for (auto [name, db] : {std::pair{"NOXKALAP", dbs::noxkalap::kDbNumber}, {"NOXKNAPLO", dbs::noxknaplo::kDbNumber}}) {
      if (shared_->GetDbHandler()->OpenDb(db) != 0) throw std::runtime_error("open");
      if (!shared_->GetDbDescMap().OpenTablespace(name, db)) throw std::runtime_error("table space");
    }
  }

  int32_t connection_ = 0;
  std::unique_ptr<TdmShared> shared_;
};

Station& TheStation() {
  static Station station;
  return station;
}

// The page's selection over a period (local days).
void Select(benchmark::State& state, TDateTime first, TDateTime last) {
  Station& station = TheStation();
  TdmBefizetoBontas module(station.Shared());
  TfraBefizetoBontas frame(nullptr, &module);
  module.Init(true);
  module.Init(false);
  frame.dtmBegin->SetDate(first);
  frame.dtmEnd->SetDate(last);
  for (auto _ : state) module.aSelectExecute();
  int counted = 0;
  for (int row = 1; row < frame.sgResult->RowCount(); ++row) counted += std::stoi(frame.sgResult->Cells(1, row));
  state.counters["counted"] = counted;
}
// The year 2025: about 52 500 of the headers are in it.
void BM_Select(benchmark::State& state) { Select(state, Date(2025, 1, 1), Date(2025, 12, 31)); }
BENCHMARK(BM_Select)->Unit(benchmark::kMillisecond);
// January 2025, the table's first month: the cost follows the period, not the table.
void BM_SelectMonth(benchmark::State& state) { Select(state, Date(2025, 1, 1), Date(2025, 1, 31)); }
BENCHMARK(BM_SelectMonth)->Unit(benchmark::kMillisecond);

// The same counts by one grouped query on the file.
void BM_RawGroupBy(benchmark::State& state) {
  Station& station = TheStation();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  const char* sql =
      "SELECT UBFT_ID, COUNT(*) FROM \"NOXKNAPLO$SZAMLA_FEJ\" "
      "WHERE SZF_KELT >= ? AND SZF_KELT < ? AND SZA_ID = ? COLLATE BINARY GROUP BY UBFT_ID COLLATE BINARY";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const double start = TdmBefizetoBontas::DayStartNumber(Date(2025, 1, 1));
  const double end = TdmBefizetoBontas::DayStartNumber(Date(2025, 12, 31), 1);
  const std::string ordinary = Id(2);
  int counted = 0;
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_double(stmt, 1, start);
    sqlite3_bind_double(stmt, 2, end);
    sqlite3_bind_text(stmt, 3, ordinary.c_str(), -1, SQLITE_STATIC);
    counted = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) counted += sqlite3_column_int(stmt, 1);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  state.counters["counted"] = counted;
}
BENCHMARK(BM_RawGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Budapest", 0);
  tzset();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
