// The clerk's wait after choosing a vehicle on the proof-sheet replacement frame's core, up to a
// laid-out grid (the vehicle's lock, the lists, the vehicle's rows, the kind's load and layout),
// against loading the same kind alone into a measurement map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelMuszMap.h"
#include "SheetFrameCore.h"

namespace {

const std::string kSheetBenchCar = "00000000000000000000501";
const std::string kSheetBenchKind = "00000000000000000000006";

class SheetBenchStation : public qeltest::BenchStation {
public:
  SheetBenchStation()
      : BenchStation("/tmp/sheetframebench", FncLoader::kLibraryVariable, SHEET_BENCH_LIBRARY, SHEET_BENCH_CREATE_TOOL) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(SHEET_BENCH_SEED_DIR))
      if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
    std::sort(seeds.begin(), seeds.end());
    Seed(seeds);
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("open");
  }
  int32_t connection = 0;
  DbDescMap map;
};

SheetBenchStation& TheSheetStation() {
  static SheetBenchStation station;
  return station;
}

void BM_ChooseVehicleToLaidOutGrid(benchmark::State& state) {
  SheetBenchStation& station = TheSheetStation();
  sheetframe::SheetFrameCore core(sheetframe::SheetFrameProfile::PlakettPot());
  core.services.descMap = [&station] { return &station.map; };
  core.services.pickVehicle = [](const std::string&, std::string& id) {
    id = kSheetBenchCar;
    return true;
  };
  core.Init(true);
  for (auto _ : state) {
    core.SelectCar("GJ_RENDSZAM");
    // The clerk's inputs, then the layout they complete.
    core.form.sheetNum = "12345678";
    core.form.oldNum = "B123456789";
    core.form.admin.index = 0;
    core.form.km = "1000";
    core.CheckControls();
    if (core.form.grid.rows <= 2) state.SkipWithError("no layout");
    // The next choice starts from a released vehicle.
    core.HideFrame();
  }
}

void BM_LoadCertificateKindAlone(benchmark::State& state) {
  SheetBenchStation& station = TheSheetStation();
  QelMuszMap map;
  if (map.Init(station.connection) != 0) state.SkipWithError("map");
  for (auto _ : state) {
    map.Clear();
    std::string err;
    if (map.LoadCertificateKind(kSheetBenchKind, &err) != 0) state.SkipWithError(err.c_str());
  }
}

BENCHMARK(BM_ChooseVehicleToLaidOutGrid)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_LoadCertificateKindAlone)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv, {{"BM_ChooseVehicleToLaidOutGrid", "BM_LoadCertificateKindAlone", 0}});
}
