// One keystroke of the client search over 100 000 clients: the search's read (the clients from the
// typed name to the key's end with their addresses, ClientSearch.h), against one SQL query with the
// address join straight on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "ClientSearchBench.h"
#include "BenchLogin.h"
#include "HistoryBench.h"
#include "ClientSearch.h"
#include "DbHandler/DbHandler.h"
#include "MasterData.h"
#include "QelCliStl/FncLoader.h"
#include "SearchBench.h"

namespace {

const int kClients = qeltest::Sized(100000, 1000);
constexpr const char* kTyped = qeltest::kClientSearchTyped;

// Logged in on a station, both databases open.
std::unique_ptr<DbHandler> LogIn(const qeltest::BenchStation& station) {
  const int32_t connection = qeltest::LoggedInConnection(station);
  auto handler = std::make_unique<DbHandler>(connection);
  if (handler->OpenDb(masterdata::kAlap) != 0 || handler->OpenDb(masterdata::kNaplo) != 0)
    throw std::runtime_error("open");
  return handler;
}

// A station made by the creation tool with 100 000 clients, each with its address, loaded as
// seed files; logged in, both databases open.
search_bench::Station& TheStation() {
  static search_bench::Station station(
      "/tmp/clientbench", CLIENT_BENCH_LIBRARY, CLIENT_BENCH_CREATE_TOOL,
      [](const std::string& dir) { return qeltest::WriteClientSeeds(dir, kClients); }, LogIn);
  return station;
}

// The station of ten years of history: 100 000 clients with their addresses.
search_bench::History& TheHistory() {
  static search_bench::History history("/tmp/clienthistory", FncLoader::kLibraryVariable, CLIENT_BENCH_LIBRARY,
                                       CLIENT_BENCH_CREATE_TOOL, LogIn);
  return history;
}

// The search dialog's read for one change of the name field.
void SearchKeystroke(benchmark::State& state, DbHandler& db, const char* typed) {
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<masterdata::ClientSearchRow> rows;
    if (masterdata::SearchClients(db, typed, rows) != 0) {
      state.SkipWithError("search");
      break;
    }
    for (const masterdata::ClientSearchRow& row : rows)
      if (row.cells.size() != 5) {
        state.SkipWithError("an address missing");
        return;
      }
    listed = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(listed);
}

void BM_SearchKeystroke(benchmark::State& state) { SearchKeystroke(state, TheStation().Db(), kTyped); }
void BM_RawSqliteJoin(benchmark::State& state) { qeltest::RawClientJoinBenchmark(state, TheStation().Path()); }

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  std::vector<qeltest::Ratio> ratios = {{"BM_SearchKeystroke", "BM_RawSqliteJoin", 0}};
  // Keystrokes that list a thousand and ten thousand of the 100 000 clients: names from "Zt" on
  // (1 034 clients) and from "Xk" on (10 058).
  qeltest::RegisterPairs(
      ratios, "BM_Keystroke", "BM_Raw", {{"Thousand", "Zt"}, {"TenThousand", "Xk"}},
      [](benchmark::State& state, const char* text) { SearchKeystroke(state, TheStation().Db(), text); },
      [](benchmark::State& state, const char* text) {
        qeltest::RawClientJoinBenchmark(state, TheStation().Path(), text);
      });
  if (qeltest::HistoryRuns()) {
    ::setenv("TZ", "Europe/Budapest", 0);
    tzset();
  }
  // Keystrokes on ten years: names from "Varga 9" on (1 250 clients) and from "Toth" on (25 000).
  qeltest::RegisterHistoryPairs(
      ratios, "BM_HistoryKeystroke", "BM_HistoryRaw", {{"Late", "Varga 9"}, {"Quarter", "Toth"}},
      [](benchmark::State& state, const char* text) { SearchKeystroke(state, TheHistory().Db(), text); },
      [](benchmark::State& state, const char* text) {
        qeltest::RawClientJoinBenchmark(state, TheHistory().Path(), text);
      });
  return qeltest::RunWithRatios(argc, argv, std::move(ratios));
}
