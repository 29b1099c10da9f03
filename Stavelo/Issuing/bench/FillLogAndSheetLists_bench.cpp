// The log list of the issuing page after a vehicle search over a year of data: 400 logs, 40 of
// them open, 20 000 certificate rows each with a proof sheet and a plaque; the module's walk
// (every log, the rows of the open ones, their links and descriptors) against one SQL query that
// answers the same straight on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

#include "BenchKit.h"
#include "BenchLogin.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "SqliteStation.h"
#include "DbHandler/DbHandler.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "QelCliStl/FncLoader.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"

namespace {

constexpr int kLogs = 400;
// Every twentieth log is open from the first and every twentieth from the sixth: 20 petrol, 20 diesel.
bool IsOpen(int log) { return log % 20 == 0 || log % 20 == 5; }
constexpr int kRowsPerLog = 50;

std::string Id(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

// A station made by the creation tool with the year's logs: in an open log every row but the last
// is used, so the walk reads every row of it; the sheets of closed logs are settled (store 8).
class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/logbench", FncLoader::kLibraryVariable, LOG_BENCH_LIBRARY, LOG_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo);
      n << "database NOXKNAPLO\ntable HAJT_IGLAP HA_ID IGT_ID\nrow " << Id(1) << " " << Id(1) << "\n";
      n << "table NAPLO NAP_ID NAT_ID NAA_ID NAP_SZAM\n";
      for (int l = 0; l < kLogs; ++l)
        n << "row N" << l << " " << Id(1 + l % 2) << " " << Id(IsOpen(l) ? 1 : 2) << " " << (l % 2 ? "D" : "B") << l
          << "\n";
      n << "table TANUSITVANY TAN_ID NAP_ID TAN_ALVAZSZAM\n";
      for (int l = 0; l < kLogs; ++l)
        for (int r = 0; r < kRowsPerLog; ++r) {
          const bool unused = IsOpen(l) && r == kRowsPerLog - 1;
          n << "row " << Id(l * kRowsPerLog + r) << " N" << l << " \"" << (unused ? "" : "VIN") << "\"\n";
        }
    }
    {
      std::ofstream k(rakt);
      k << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int l = 0; l < kLogs; ++l)
        for (int r = 0; r < kRowsPerLog; ++r) {
          const int t = l * kRowsPerLog + r;
          const bool unused = IsOpen(l) && r == kRowsPerLog - 1;
          const int store = unused ? 4 : IsOpen(l) ? 5 : 8;
          k << "row S" << t << " " << Id(1) << " " << Id(store) << " B" << t << " 1\n";
          k << "row P" << t << " " << Id(3) << " " << Id(5) << " K" << t << " 1\n";
        }
      k << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int t = 0; t < kLogs * kRowsPerLog; ++t)
        k << "row S" << t << " " << Id(t) << "\nrow P" << t << " " << Id(t) << "\n";
    }
    Seed({naplo, rakt});
    Login();
  }
  ~Station() { frame_.reset(); }

  TdmTanusitvanyKiadas& Module() { return *frame_->Module(); }

private:
  void Login() {
    const int32_t connection = qeltest::LoggedInConnection(*this);
    shared_ = std::make_unique<TdmShared>();
    shared_->SetConnection(connection);
    for (int kind : {21, 22, 23})
      if (shared_->GetDbHandler()->OpenDb(kind) != 0) throw std::runtime_error("open");
    frame_ = std::make_unique<TfraTanusitvanyKiadas>(nullptr, shared_.get());
    std::strcpy(frame_->Module()->Context->Gepjarmu_.HA_ID, Id(1).c_str());
  }

  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TfraTanusitvanyKiadas> frame_;
};

std::unique_ptr<Station>& StationSlot() {
  static std::unique_ptr<Station> station;
  return station;
}

Station& TheStation() {
  if (!StationSlot()) StationSlot() = std::make_unique<Station>();
  return *StationSlot();
}

void BM_FillLogAndSheetLists(benchmark::State& state) {
  TdmTanusitvanyKiadas& dm = TheStation().Module();
  for (auto _ : state) {
    dm.FillLogAndSheetLists();
    benchmark::DoNotOptimize(dm.Naplok.size());
  }
  state.counters["logs"] = static_cast<double>(dm.Naplok.size());
  if (dm.Naplok.size() != 20) state.SkipWithError("a wrong list");
}

void BM_RawSqliteQuery(benchmark::State& state) {
  qeltest::RawQuery query(
      TheStation().Path(),
      "SELECT n.\"NAP_SZAM\" FROM \"NOXKNAPLO$NAPLO\" n WHERE n.\"NAT_ID\" = ? AND n.\"NAA_ID\" = ? AND EXISTS ("
      "SELECT 1 FROM \"NOXKNAPLO$TANUSITVANY\" t JOIN \"NOXKRAKT$TANUS_KESZLEI\" k ON k.\"TAN_ID\" = t.\"TAN_ID\" "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" d ON d.\"KEL_ID\" = k.\"KEL_ID\" WHERE t.\"NAP_ID\" = n.\"NAP_ID\" "
      "AND trim(t.\"TAN_ALVAZSZAM\") = '' AND d.\"KEL_MENNYI\" > 0 AND d.\"RAK_ID\" = ?) ORDER BY n.\"$REC\"");
  if (!qeltest::Ready(state, query)) return;
  const std::string petrol = Id(1), open = Id(1), store = Id(4);
  size_t listed = 0;
  for (auto _ : state) {
    listed = query.Run({petrol.c_str(), open.c_str(), store.c_str()});
    benchmark::DoNotOptimize(listed);
  }
  state.counters["logs"] = static_cast<double>(listed);
}

BENCHMARK(BM_FillLogAndSheetLists)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteQuery)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const int rc = qeltest::RunWithRatios(argc, argv, {{"BM_FillLogAndSheetLists", "BM_RawSqliteQuery", 0}});
  // The page goes before the application.
  StationSlot().reset();
  return rc;
}
