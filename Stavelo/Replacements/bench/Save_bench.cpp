// The proof-sheet replacement's save with a ten-row grid, end to end (the checks, the certificate,
// the give-out, the link, the results and factory rows, the replacement mark, a bill of one head
// and link, the measurement record), against the same row inserts and blob in one transaction
// straight on the station's SQLite file. The page is filled for the next sheet outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchStation.h"
#include "PageSaveBench.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "FieldText.h"
#include "Raktardatamodule.h"
#include "ReplacementPage.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"

namespace {

constexpr int kSheets = 200;
constexpr const char* kPetrolVehicle = "00000000000000000000501";
constexpr const char* kClerk = "00000000000000000000303";
constexpr const char* kLog = "B0501231000126";

// The demo station with kSheets more blank certificates of the open petrol log.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/potlasbench", FncLoader::kLibraryVariable, SAVE_BENCH_LIBRARY, SAVE_BENCH_CREATE_TOOL) {
    Seed(pagebench::DemoSeedsWithBlankSheets(Dir(), SAVE_BENCH_SEEDS, kSheets));
    Login();
  }
  ~Station() {
    frame_.reset();
    stock_.reset();
  }

  TdmPotlasBase& Module() { return *frame_->Module(); }
  int Save() { return Module().Save(); }

  // The page for the next sheet of the log: the demo petrol vehicle, the clerk, the reason, the
  // texts, a validity a year and a half ahead and every grid row filled.
  bool Prepare() {
    if (++saves_ > kSheets) return false;
    TdmPotlasBase& dm = Module();
    TfraPotlasBase& f = *frame_;
    if (dm.Init(false) != 0) return false;
    dm.aUgyintKeresExecute();
    dm.aRendszamKeresesExecute();
    f.cbPotlasOka->SetItemIndex(0);
    f.meMunkalapszam->SetText("12345678");
    f.meKMOraallas->SetText("84120");
    f.meRegIglSzam->SetEditText("B-00-0000001");
    dm.meRegIglSzamChange();
    for (int i = 0; i < f.cbNaplo->ItemCount(); ++i)
      if (f.cbNaplo->ItemText(i) == kLog) f.cbNaplo->SetItemIndex(i);
    if (f.cbNaplo->ItemIndex() < 0) return false;
    dm.cbNaploChange();
    if (dm.FoglaltIglap.empty()) return false;
    TDateTime until;
    TDateTime now;
    shared_->GetServerDateTime(now);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(now, y, m, d, h, mi, s, ms);
    if (!TryEncodeDateTime(y + 1, 6, 1, 0, 0, 0, 0, until)) return false;
    f.dtErvenyesseg->SetDate(until);
    vcl::TStringGrid* grid = f.sgTechnikaiAdatok;
    gridRows = grid->RowCount() - 1;
    for (int r = 1; r < grid->RowCount(); ++r) {
      grid->SetCells(1, r, "---");
      grid->SetCells(2, r, "---");
    }
    grid->SetCells(1, 1, "80");
    grid->SetCells(2, 1, "90");
    return true;
  }
  int gridRows = 0;

private:
  void Login() {
    shared_ = pagebench::LogIn(*this);
    pagebench::CountSheetsOnHand(*shared_->GetDbHandler(), kSheets);
    stock_ = std::make_unique<TdmRaktar>(shared_.get());
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = kPetrolVehicle;
      return 1;
    });
    TdmPotlasBase::SetEmployeePicker([](const std::string&, std::string& id) {
      id = kClerk;
      return 1;
    });
    const PotlasProfile& profile = PotlasProfile::ProofSheet();
    auto* dm = new TdmPotlasBase(profile, shared_.get(), nullptr);
    frame_ = std::make_unique<TfraPotlasBase>(profile, nullptr, dm);
    dm->setParent(frame_.get());
    dm->SetRightCheck([](long) { return true; });
    dm->SetStock(stock_.get());
    IssuingServices services = pagebench::Billing(shared_.get());
    dm->SetServices(services);
    if (dm->Init(true) != 0) throw std::runtime_error("init");
  }

  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmRaktar> stock_;
  std::unique_ptr<TfraPotlasBase> frame_;
  int saves_ = 0;
};

void BM_ProofSheetReplacementSave(benchmark::State& state) {
  pagebench::TimeStationSave<Station>(state);
  state.counters["grid_rows"] = pagebench::TheStation<Station>().gridRows;
}

void BM_RawSqliteSameWrites(benchmark::State& state) { pagebench::TimeStationReplay<Station>(state); }

BENCHMARK(BM_ProofSheetReplacementSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawSqliteSameWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return pagebench::Main(argc, argv, {{"BM_ProofSheetReplacementSave", "BM_RawSqliteSameWrites", 0}},
                         [] { pagebench::StationSlot<Station>().reset(); });
}
