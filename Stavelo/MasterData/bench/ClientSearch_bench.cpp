// One keystroke of the client search over 100 000 clients: the find-greater list on the name key
// to its end plus one address read per row, as the search dialog makes them, against one SQL
// query with the address join straight on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "ClientSearchBench.h"
#include "BenchLogin.h"
#include "HistoryBench.h"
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

// The search dialog's database work for one change of the name field.
void SearchKeystroke(benchmark::State& state, DbHandler& db, const char* typed) {
  search_bench::TimeKeystroke(
      state, db, masterdata::kNaplo, &masterdata::Ugyfel::UF_NEV, masterdata::Ugyfel::Fld::UF_NEV, typed,
      [&](const std::vector<masterdata::Ugyfel>& clients) {
        db.DefineKey(masterdata::kAlap, masterdata::Cimek::kRecNo, masterdata::Cimek::Fld::CIM_ID);
        size_t found = 0;
        for (const masterdata::Ugyfel& c : clients) {
          masterdata::Cimek address{};
          std::memcpy(address.CIM_ID, c.CIM_ID, sizeof address.CIM_ID);
          if (db.FindRec(masterdata::kAlap, address, masterdata::Cimek::kRecNo) == 0) ++found;
        }
        if (found != clients.size()) state.SkipWithError("an address missing");
        benchmark::DoNotOptimize(found);
        return clients.size();
      });
}

void BM_SearchKeystroke(benchmark::State& state) { SearchKeystroke(state, TheStation().Db(), kTyped); }
void BM_RawSqliteJoin(benchmark::State& state) { qeltest::RawClientJoinBenchmark(state, TheStation().Path()); }

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  std::vector<qeltest::Ratio> ratios = {{"BM_SearchKeystroke", "BM_RawSqliteJoin", 0}};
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
