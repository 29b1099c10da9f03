// What one odometer keystroke costs on the two-stroke frame, on the demo station: the refresh of
// the measurement map (the 42 fields, the issuer's look-up, the subjective list and two grid
// builds) against the same 42 field writes alone.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchLogin.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "DemoSeeds.h"
#include "QelCliStl/FncLoader.h"
#include "TwoStrokeCore.h"

namespace {

constexpr const char* kDemoTwoStroke = "00000000000000000000505";

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/twostrokebench", FncLoader::kLibraryVariable, TWOSTROKE_BENCH_LIBRARY,
                     TWOSTROKE_BENCH_CREATE_TOOL) {
    Seed(qeltest::DemoSeeds(TWOSTROKE_BENCH_SEED_DIR));
    connection = qeltest::LoggedInConnection(*this);
  }
  int32_t connection = 0;
};

// The frame's core with the demo two-stroke vehicle, an issuer, an odometer and a data source.
struct Frame {
  explicit Frame(int32_t connection) : core(form, {}) {
    if (core.SetDbHandler(connection) != 0) throw std::runtime_error("bind");
    core.ClearForm(false);
    if (core.LoadVehicle(kDemoTwoStroke) != 0 || form.cbTanFajta.index < 0) throw std::runtime_error("vehicle");
    form.cbTanAdo.index = 0;
    core.cbTanAdoChange();
    form.meGjKmSzamlalo = "123456";
    form.cbDbAzon.index = 0;
    core.cbDbAzonChange();
    if (!form.tsSzubjektivShown) throw std::runtime_error("base data incomplete");
  }
  twostroke::FormState form;
  twostroke::TwoStrokeCore core;
};

Frame& TheFrame() {
  static Station station;
  static Frame frame(station.connection);
  return frame;
}

void BM_OdometerKeystrokeRefresh(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.form.meGjKmSzamlalo = state.iterations() % 2 == 0 ? "123456" : "123457";
    f.core.meGjKmSzamlaloChange();
  }
}

// The same 42 fields written with the values the refresh writes, and nothing else.
// clang-format off
void BM_FortyTwoSetValues(benchmark::State& state) {
  Frame& f = TheFrame();
  const char* const names[] = {
      "MERESVEZERLO_PRG_SORSZAM", "TANUSITVANYADO_NEV", "TANUSITVANYADO_AZON", "ADATBAZIS", "VERZIOSZAM",
      "GK_AZONOSITO_SZAM", "TULAJ_JOGI_SZEMELY", "KM_ALLAS", "MOTOR_TELJESITMENY", "HENGERURTARTALOM",
      "LEGNAGYOBB_OSSZES_TOMEG", "TULAJ_IRSZAM", "TULAJ_VAROS", "TULAJ_KOZTERULET", "TULAJ_HAZSZAM", "TULAJ_NEV",
      "RENDSZAM", "ALVAZSZAM", "GYARTMANY", "TIPUS", "KIVITEL", "JARMUFAJTA", "JARMUFAJTA_ID", "HAJTOANYAG",
      "HAJTOANYAG_ID", "GYARTO_KOD", "TIPUS_KOD", "MOTORKOD", "MOTORSZAM", "KORNYEZETVEDELMI_OSZTALY",
      "KORNYEZETVEDELMI_OSZTALY_ID", "KORNYEZETVEDELMI_OSZTALY_KOD", "KIVITEL_KEVEREKKEPZES",
      "KIVITEL_KEVEREKKEPZES_ID", "KIVITEL_KEVEREKKEPZES_KOD", "UZEMBESOROLAS", "UZEMBESOROLAS_ID",
      "HASZNALAT_MODJA", "HASZNALAT_MODJA_ID", "GYARTASI_EV", "ELSO_FORG_HELYEZES", "MEGJEGYZES",
      "SZEMRE_EREDMENY", "SZEMRE_EREDMENY_ID"};
  std::vector<std::pair<const char*, std::string>> fields;
  for (const char* name : names) {
    std::string value;
    f.core.MuszMap.GetValue(name, &value);
    fields.emplace_back(name, value);
  }
  std::string err;
  for (auto _ : state)
    for (const auto& [name, value] : fields) f.core.MuszMap.SetValue(name, value, &err);
}
// clang-format on

BENCHMARK(BM_OdometerKeystrokeRefresh)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(200));
BENCHMARK(BM_FortyTwoSetValues)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(200));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv, {{"BM_OdometerKeystrokeRefresh", "BM_FortyTwoSetValues", 0}});
}
