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
#include "DbHandler/DbHandler.h"
#include "MasterData.h"
#include "QelCliStl/FncLoader.h"

namespace {

const int kClients = qeltest::Sized(100000, 1000);
constexpr const char* kTyped = qeltest::kClientSearchTyped;

// A station made by the creation tool with 100 000 clients, each with its address, loaded as
// seed files; logged in, both databases open.
class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/clientbench", FncLoader::kLibraryVariable, CLIENT_BENCH_LIBRARY, CLIENT_BENCH_CREATE_TOOL) {
    Seed(qeltest::WriteClientSeeds(Dir(), kClients));
    Login();
  }

  DbHandler& Db() { return *handler_; }

private:
  void Login() {
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    handler_ = std::make_unique<DbHandler>(connection);
    if (handler_->OpenDb(masterdata::kAlap) != 0 || handler_->OpenDb(masterdata::kNaplo) != 0)
      throw std::runtime_error("open");
  }

  std::unique_ptr<DbHandler> handler_;
};

Station& TheStation() {
  static Station station;
  return station;
}

// The search dialog's database work for one change of the name field.
void BM_SearchKeystroke(benchmark::State& state) {
  DbHandler& db = TheStation().Db();
  size_t listed = 0;
  for (auto _ : state) {
    // As the dialog does: the keystroke reads one state of the store.
    const DbHandler::ReadSnapshot snapshot(db);
    masterdata::Ugyfel key{};
    masterdata::SetText(key.UF_NEV, kTyped);
    std::vector<masterdata::Ugyfel> clients;
    if (db.FindGreater(masterdata::kNaplo, key, clients, masterdata::Ugyfel::kRecNo, masterdata::Ugyfel::Fld::UF_NEV) != 0) {
      state.SkipWithError("find greater");
      break;
    }
    db.DefineKey(masterdata::kAlap, masterdata::Cimek::kRecNo, masterdata::Cimek::Fld::CIM_ID);
    size_t found = 0;
    for (const masterdata::Ugyfel& c : clients) {
      masterdata::Cimek address{};
      std::memcpy(address.CIM_ID, c.CIM_ID, sizeof address.CIM_ID);
      if (db.FindRec(masterdata::kAlap, address, masterdata::Cimek::kRecNo) == 0) ++found;
    }
    if (found != clients.size()) state.SkipWithError("an address missing");
    listed = clients.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = static_cast<double>(listed);
}

void BM_RawSqliteJoin(benchmark::State& state) { qeltest::RawClientJoinBenchmark(state, TheStation().Path()); }

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

BENCHMARK_MAIN();
