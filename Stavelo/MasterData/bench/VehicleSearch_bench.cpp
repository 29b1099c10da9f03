// One keystroke of the vehicle search in certificate mode over 100 000 vehicles: the search's read
// (the vehicles from the typed plate to the key's end with their open owner links, owners and
// certificates of status 1, VehicleSearch.h), against one SQL query with the same joins straight
// on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "BenchLogin.h"
#include "HistoryBench.h"
#include "SqliteStation.h"
#include "DbHandler/DbHandler.h"
#include "MasterData.h"
#include "QelCliStl/FncLoader.h"
#include "SearchBench.h"
#include "VehicleSearch.h"

namespace {

using namespace masterdata;

const int kVehicles = qeltest::Sized(100000, 1000);
const int kClients = qeltest::Sized(20000, 200);
// The typed text: about half of the plates sort at or after it.
constexpr const char* kTyped = "M";
constexpr char kLeftOut[] = "0000000000000000000000R";

// The plate of vehicle i, seven characters as the field holds them and unique up to 26 * 26 * 10^4
// vehicles: a letter scattered over the vehicles (so the typed letter lists about half of them from
// any size on), then i itself as two letters and four digits.
constexpr int kPlates = 26 * 26 * 10000;
std::string PlateOf(int i) {
  if (i < 0 || i >= kPlates) throw std::out_of_range("plate");
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % kVehicles);
  char plate[16];
  std::snprintf(plate, sizeof plate, "%c%c%c%04d", 'A' + mixed % 26, 'A' + i / 10000 / 26, 'A' + i / 10000 % 26,
                i % 10000);
  return plate;
}

// Logged in on a station, the journal open.
std::unique_ptr<DbHandler> LogIn(const qeltest::BenchStation& station) {
  const int32_t connection = qeltest::LoggedInConnection(station);
  auto handler = std::make_unique<DbHandler>(connection);
  if (handler->OpenDb(masterdata::kNaplo) != 0) throw std::runtime_error("open");
  return handler;
}

// The journal's seed file of a station with 100 000 vehicles, each with an open owner link to one
// of 20 000 clients and one certificate of status 1 (every tenth also one left out by its result),
// written into `dir`.
std::vector<std::string> WriteSeeds(const std::string& dir) {
  const std::string naplo = dir + "/naplo.seed";
  {
    std::ofstream n(naplo);
    n << "database NOXKNAPLO\ntable UGYFEL UF_ID CIM_ID UF_NEV\n";
    for (int i = 0; i < kClients; ++i) n << "row U" << i << " C" << i << " \"Ugyfel " << i << "\"\n";
    n << "table GEPJARMU GJ_ID GJ_RENDSZAM GJ_ALVAZSZAM GJ_GYARTMANY\n";
    for (int i = 0; i < kVehicles; ++i) n << "row G" << i << " " << PlateOf(i) << " VIN" << i << " Gyarto\n";
    n << "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n";
    for (int i = 0; i < kVehicles; ++i) n << "row L" << i << " G" << i << " U" << i % kClients << " 1000 0\n";
    n << "table MUSZER_TANUSITVANY MTT_ID GJ_ID MTT_STATUS MTT_RESULT MTT_CREATED\n";
    for (int i = 0; i < kVehicles; ++i) {
      n << "row T" << i << " G" << i << " 1 00000000000000000000001 20240115103000\n";
      if (i % 10 == 0) n << "row R" << i << " G" << i << " 1 " << kLeftOut << " 20240116103000\n";
    }
  }
  return {naplo};
}

search_bench::Station& TheStation() {
  static search_bench::Station station("/tmp/vehiclebench", VEHICLE_BENCH_LIBRARY, VEHICLE_BENCH_CREATE_TOOL,
                                       WriteSeeds, LogIn);
  return station;
}

// The station of ten years of history: each of its 100 000 vehicles tested once a year, so ten
// closed tests each.
search_bench::History& TheHistory() {
  static search_bench::History history("/tmp/vehiclehistory", FncLoader::kLibraryVariable, VEHICLE_BENCH_LIBRARY,
                                       VEHICLE_BENCH_CREATE_TOOL, LogIn);
  return history;
}

// The search dialog's read for one change of the filter in the plate certificate mode.
void SearchKeystroke(benchmark::State& state, DbHandler& db, const char* typed) {
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<VehicleSearchRow> rows;
    if (SearchVehicles(db, Gepjarmu::Fld::GJ_RENDSZAM, typed, true, rows) != 0) {
      state.SkipWithError("find greater");
      break;
    }
    for (const VehicleSearchRow& row : rows)
      if (row.cells[1].empty()) {
        state.SkipWithError("an owner missing");
        return;
      }
    listed = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(listed);
}

void RawSqliteJoin(benchmark::State& state, const std::string& path, const char* typed) {
  qeltest::RawQuery query(
      path,
      "SELECT g.*, c.\"UF_NEV\", m.\"MTT_ID\", m.\"MTT_CREATED\" FROM \"NOXKNAPLO$GEPJARMU\" g "
      "LEFT JOIN \"NOXKNAPLO$GEPJ_UGYFEL\" l ON l.\"GJ_ID\" = g.\"GJ_ID\" AND l.\"GJUF_VEGE\" = 0 "
      "LEFT JOIN \"NOXKNAPLO$UGYFEL\" c ON c.\"UF_ID\" = l.\"UF_ID\" "
      "JOIN \"NOXKNAPLO$MUSZER_TANUSITVANY\" m ON m.\"GJ_ID\" = g.\"GJ_ID\" AND m.\"MTT_STATUS\" = 1 "
      "AND m.\"MTT_RESULT\" <> ? "
      "WHERE g.\"GJ_RENDSZAM\" >= ? ORDER BY g.\"GJ_RENDSZAM\", g.\"$REC\", m.\"$REC\"");
  if (!qeltest::Ready(state, query)) return;
  size_t listed = 0;
  for (auto _ : state) {
    size_t bytes = 0;
    listed = query.RunCountingBytes({kLeftOut, typed}, bytes);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
}

void BM_SearchKeystroke(benchmark::State& state) { SearchKeystroke(state, TheStation().Db(), kTyped); }
void BM_RawSqliteJoin(benchmark::State& state) { RawSqliteJoin(state, TheStation().Path(), kTyped); }

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));

}  // namespace

int main(int argc, char** argv) {
  std::vector<qeltest::Ratio> ratios = {{"BM_SearchKeystroke", "BM_RawSqliteJoin", 0}};
  // Keystrokes on ten years: plates from "DV" on (1 000 vehicles, 10 000 tests listed) and from
  // "DN" on (9 000 vehicles, 90 000 tests).
  qeltest::RegisterHistoryPairs(
      ratios, "BM_HistoryKeystroke", "BM_HistoryRaw", {{"Thousand", "DV"}, {"NineThousand", "DN"}},
      [](benchmark::State& state, const char* text) { SearchKeystroke(state, TheHistory().Db(), text); },
      [](benchmark::State& state, const char* text) { RawSqliteJoin(state, TheHistory().Path(), text); });
  ::setenv("TZ", "Europe/Budapest", 0);
  tzset();
  return qeltest::RunWithRatios(argc, argv, std::move(ratios));
}
