// One keystroke of the library's client search over 100 000 clients: the dialog's whole search
// (a "greater or equal" list on the name key to its end, one address read per row, the grid
// filled), against one SQL query with the address join straight on the station's SQLite file.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "ClientSearchBench.h"
#include "Ormidex/Frm_clientsearch.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/dm_SharedModule.h"
#include "QelCliStl/FncLoader.h"

namespace {

const int kClients = qeltest::Sized(100000, 1000);

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/ormidexclientbench", FncLoader::kLibraryVariable, ORMIDEX_BENCH_LIBRARY,
                     ORMIDEX_BENCH_CREATE_TOOL) {
    Seed(qeltest::WriteClientSeeds(Dir(), kClients));
    const int32_t connection = qeltest::LoggedInConnection(*this);
    dmSharedModule = new TdmSharedModule();
    int handle = connection;
    dmSharedModule->SetDbHandler(handle);
  }
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_SearchKeystroke(benchmark::State& state) {
  TheStation();
  TfrmClientSearch dialog(nullptr);
  for (auto _ : state) dialog.Search(qeltest::kClientSearchTyped);
  state.counters["rows"] = static_cast<double>(dialog.ResultIds.size());
}

void BM_RawSqliteJoin(benchmark::State& state) { qeltest::RawClientJoinBenchmark(state, TheStation().Path()); }

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return qeltest::RunWithRatios(argc, argv, {{"BM_SearchKeystroke", "BM_RawSqliteJoin", 3}});
}
