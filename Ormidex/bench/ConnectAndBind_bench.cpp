// What a host waits for when it starts the library: KVQ_ConnectToConnection and the shared data
// module's binding (every table space, the postal codes, the rights) on the demo station, against
// opening the same table spaces through the client layer alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/dm_SharedModule.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/TextCoder.h"
#include "Win/DataFolder.h"

namespace {

constexpr const char* kSettingsKey = "kulcs a meresek idejehez x";

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/ormidexbench", FncLoader::kLibraryVariable, ORMIDEX_BENCH_LIBRARY,
                     ORMIDEX_BENCH_CREATE_TOOL) {
    std::vector<std::string> seeds;
    for (const char* db : {"SYSDB", "APPRIGHT", "NOXKALAP", "NOXKNAPLO", "NOXKMUSZER", "NOXKRAKT", "KDB"})
      seeds.push_back(std::string(ORMIDEX_BENCH_SEED_DIR) + "/" + db + ".demo.seed");
    Seed(seeds);
    ::setenv("STAVELO_DATA", Dir().c_str(), 1);
    ::setenv("STAVELO_SETTINGS_KEY", kSettingsKey, 1);
    win::ResetDataFolder();
    xTextCoder coder(kSettingsKey);
    std::ofstream(Dir() + "/Edi.ini", std::ios::binary)
        << coder.Encode("[Log]\r\nLevel=1\r\n[MODE]\r\nELSOFORG_PAR=0\r\n");
    connection = qeltest::LoggedInConnection(*this);
  }
  int32_t connection = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_ConnectAndBindModule(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    if (KVQ_ConnectToConnection(station.connection) != KVQ_OK) state.SkipWithError(KVQ_GetErrorText());
    TdmSharedModule module;
    int handle = station.connection;
    module.SetDbHandler(handle);
    if (!module.RightsLoaded()) state.SkipWithError("rights not loaded");
    KVQ_CloseConnection();
  }
}

void BM_ClientLayerOpenAll(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    DbDescMap map;
    map.SetConnection(station.connection);
    if (!map.OpenAllTablespaces()) state.SkipWithError("open");
    benchmark::DoNotOptimize(map);
  }
}

BENCHMARK(BM_ConnectAndBindModule)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_ClientLayerOpenAll)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv, {{"BM_ConnectAndBindModule", "BM_ClientLayerOpenAll", 0}});
}
