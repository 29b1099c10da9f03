// The clerk's wait after choosing a vehicle on the proof-sheet replacement frame's core, up to a
// laid-out grid (the vehicle's lock, the lists, the vehicle's rows, the kind's load and layout),
// against loading the same kind alone into a measurement map; and a plaque replacement's save
// with its serial, locks, store, clearing and recorded printout against the store alone.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "DemoSeeds.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "PrintServices.h"
#include "QelMuszMap.h"
#include "SheetFrameCore.h"

namespace {

const std::string kSheetBenchCar = "00000000000000000000501";
const std::string kSheetBenchKind = "00000000000000000000006";

class SheetBenchStation : public qeltest::BenchStation {
public:
  SheetBenchStation()
      : BenchStation("/tmp/sheetframebench", FncLoader::kLibraryVariable, SHEET_BENCH_LIBRARY,
                     SHEET_BENCH_CREATE_TOOL) {
    Seed(qeltest::DemoSeeds(SHEET_BENCH_SEED_DIR));
    connection = qeltest::LoggedInConnection(*this);
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("open");
  }
  int32_t connection = 0;
  DbDescMap map;
};

SheetBenchStation& TheSheetStation() { return qeltest::Once<SheetBenchStation>(); }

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

// A plaque replacement chosen, typed and its grid filled, the printout recorded.
void PrepareReplacement(sheetframe::SheetFrameCore& core) {
  core.SelectCar("GJ_RENDSZAM");
  core.form.sheetNum = "12345678";
  core.form.oldNum = "B123456789";
  core.form.admin.index = 0;
  core.form.km = "1000";
  core.form.valid = TDateTime(core.form.valid + 400);
  core.CheckControls();
  for (int r = 1; r < core.form.grid.rows; ++r) {
    core.SetEditText(1, r, "0-9999");
    for (int c = 3; c < core.form.grid.cols; ++c)
      if (!core.form.grid.Disabled(c, r)) core.SetEditText(c, r, "1234");
  }
}

sheetframe::SheetFrameCore& BenchCore() {
  SheetBenchStation& station = TheSheetStation();
  static sheetframe::SheetFrameCore core(sheetframe::SheetFrameProfile::PlakettPot());
  static bool ready = false;
  if (!ready) {
    core.services.descMap = [&station] { return &station.map; };
    core.services.pickVehicle = [](const std::string&, std::string& id) {
      id = kSheetBenchCar;
      return true;
    };
    core.Init(true);
    CertificatePrintServices recording;
    recording.CertificatePage = [](QelMuszMap&, int, int) {};
    SetPrintServices(recording);
    ready = true;
  }
  return core;
}

void BM_SavePrintPlaqueReplacement(benchmark::State& state) {
  sheetframe::SheetFrameCore& core = BenchCore();
  for (auto _ : state) {
    state.PauseTiming();
    PrepareReplacement(core);
    if (!core.form.savePrint) state.SkipWithError("grid not complete");
    state.ResumeTiming();
    try {
      core.SavePrint();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
}

void BM_MoveToBlobAlone(benchmark::State& state) {
  sheetframe::SheetFrameCore& core = BenchCore();
  for (auto _ : state) {
    state.PauseTiming();
    PrepareReplacement(core);
    sheetframe::SheetFrameCore::Params params;
    core.SetParams(params);
    core.FillMap(params);
    state.ResumeTiming();
    int xbhId = 0;
    std::string err;
    if (core.FMuszMap.CallMoveToBlob(params, &xbhId, &err, true) != 0) state.SkipWithError(err.c_str());
  }
}

BENCHMARK(BM_SavePrintPlaqueReplacement)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));
BENCHMARK(BM_MoveToBlobAlone)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));
BENCHMARK(BM_ChooseVehicleToLaidOutGrid)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_LoadCertificateKindAlone)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ChooseVehicleToLaidOutGrid", "BM_LoadCertificateKindAlone", 0},
                                 {"BM_SavePrintPlaqueReplacement", "BM_MoveToBlobAlone", 0}});
}
