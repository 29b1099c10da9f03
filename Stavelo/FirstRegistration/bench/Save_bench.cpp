// The first registration's save with a six-row petrol grid, end to end (the checks, both levels,
// the certificate completed, the sheet and plaque given out, the links, two results per type, a
// bill of one head and link, the measurement record), against the same row inserts and blob in one
// transaction straight on the station's SQLite file. The page is filled for the next sheet outside
// the timing.
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchStation.h"
#include "PageSaveBench.h"
#include "Raktardatamodule.h"
#include "TdmKdb.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "dm_ElsoForg.h"
#include "fra_ElsoForg.h"

namespace {

constexpr int kSheets = 200;
constexpr const char* kVehicle = "00000000000000000000503";
constexpr const char* kClerk = "00000000000000000000303";
constexpr const char* kIssuer = "00000000000000000000301";
constexpr const char* kLog = "B0501231000126";

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/elsoforgbench", FncLoader::kLibraryVariable, SAVE_BENCH_LIBRARY, SAVE_BENCH_CREATE_TOOL) {
    Seed(pagebench::DemoSeedsWithBlankSheets(Dir(), SAVE_BENCH_SEEDS, kSheets));
    shared_ = pagebench::LogIn(*this);
    pagebench::CountSheetsOnHand(*shared_->GetDbHandler(), kSheets);
    catalogue_ = std::make_unique<TdmKdb>(shared_.get());
    catalogue_->Init(true);
    stock_ = std::make_unique<TdmRaktar>(shared_.get());
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = kVehicle;
      return 1;
    });
    TdmElsoForg::SetEmployeePicker([](const std::string& type, std::string& id) {
      id = type == pagebench::Id(2) ? kClerk : kIssuer;
      return 1;
    });
    frame_ = std::make_unique<TfraElsoForg>(nullptr, shared_.get());
    TdmElsoForg& dm = Module();
    dm.SetRightCheck([](long) { return true; });
    dm.SetCatalogue(catalogue_.get());
    dm.SetStock(stock_.get());
    dm.SetServices(pagebench::Billing(shared_.get()));
    if (dm.Refresh(true) != 0) throw std::runtime_error("refresh");
  }
  ~Station() {
    frame_.reset();
    catalogue_.reset();
    stock_.reset();
  }

  TdmElsoForg& Module() { return *frame_->Module(); }
  int Save() { return Module().Save(); }

  // The page for the next sheet of the log: the demo vehicle, clerk and issuer, the texts and the
  // six factory rows.
  bool Prepare() {
    if (++saves_ > kSheets) return false;
    TdmElsoForg& dm = Module();
    TfraElsoForg& f = *frame_;
    if (dm.Refresh(false) != 0) return false;
    dm.aFindRszExecute();
    for (int i = 0; i < f.cbNaplo->ItemCount(); ++i)
      if (f.cbNaplo->ItemText(i) == kLog) f.cbNaplo->SetItemIndex(i);
    if (f.cbNaplo->ItemIndex() < 0) return false;
    dm.cbNaploChange();
    dm.aUgyintKeresExecute();
    dm.aTanadKeresExecute();
    f.meMunkalapszam->SetText("12345678");
    f.meKMOraallas->SetText("00000012");
    const char* values[] = {"750-850", "0,30-0,50", "0900", "2500-2800", "0,30", "0,97-1,03"};
    vcl::TStringGrid* grid = f.sgTechnikaiAdatok;
    gridRows = grid->RowCount() - 1;
    for (int r = 1; r < grid->RowCount() && r <= 6; ++r) grid->SetCells(1, r, values[r - 1]);
    return dm.UpdateSaveState(true) && !dm.FoglaltIglap.empty();
  }
  int gridRows = 0;

private:
  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmKdb> catalogue_;
  std::unique_ptr<TdmRaktar> stock_;
  std::unique_ptr<TfraElsoForg> frame_;
  int saves_ = 0;
};

void BM_FirstRegistrationSave(benchmark::State& state) {
  pagebench::TimeStationSave<Station>(state);
  state.counters["grid_rows"] = pagebench::TheStation<Station>().gridRows;
}

void BM_RawSqliteSameWrites(benchmark::State& state) { pagebench::TimeStationReplay<Station>(state); }

BENCHMARK(BM_FirstRegistrationSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawSqliteSameWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return pagebench::Main(argc, argv, {{"BM_FirstRegistrationSave", "BM_RawSqliteSameWrites", 0}},
                         [] { pagebench::StationSlot<Station>().reset(); });
}
