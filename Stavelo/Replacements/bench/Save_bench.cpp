// The proof-sheet replacement's save with a ten-row grid, end to end (the checks, the certificate,
// the give-out, the link, the results and factory rows, the replacement mark, a bill of one head
// and link, the measurement record), against the same row inserts and blob in one transaction
// straight on the station's SQLite file. The page is filled for the next sheet outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>


#include "BenchStation.h"
#include "PageSaveBench.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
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

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// The demo station with kSheets more blank certificates of the open petrol log on sheets in the
// issuable store.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/potlasbench", FncLoader::kLibraryVariable, SAVE_BENCH_LIBRARY, SAVE_BENCH_CREATE_TOOL) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(SAVE_BENCH_SEEDS))
      if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
    std::sort(seeds.begin(), seeds.end());
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo);
      n << "database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID\n";
      for (int s = 0; s < kSheets; ++s) n << "row " << Id(700000 + s) << " " << Id(702) << "\n";
    }
    {
      std::ofstream k(rakt);
      k << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int s = 0; s < kSheets; ++s)
        k << "row " << Id(710000 + s) << " " << Id(1) << " " << Id(4) << " B" << 1000000 + s << " 1\n";
      k << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int s = 0; s < kSheets; ++s) k << "row " << Id(710000 + s) << " " << Id(700000 + s) << "\n";
    }
    seeds.push_back(naplo);
    seeds.push_back(rakt);
    Seed(seeds);
    Login();
  }
  ~Station() {
    frame_.reset();
    stock_.reset();
  }

  TdmPotlasBase& Module() { return *frame_->Module(); }

  // The page for the next sheet of the log: the demo petrol vehicle, the clerk, the reason, the
  // texts, a validity a year and a half ahead and every grid row filled.
  bool Prepare() {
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
    DbHandler& db = *shared_->GetDbHandler();
    // Enough petrol sheets counted in the issuable store for every save.
    dbs::noxkrakt::KESZLET count{};
    fieldtext::SetText(count.CIK_ID, Id(1));
    fieldtext::SetText(count.RAK_ID, Id(4));
    if (db.FindRec(23, count, count.kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK) != 0) throw std::runtime_error("stock");
    count.KESZ_MENNYISEG += kSheets;
    if (db.BeginTransaction() != 0 || db.ModRec(23, count, count.kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK) != 0 ||
        db.EndTransaction(true) != 0)
      throw std::runtime_error("stock");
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
};

std::unique_ptr<Station>& StationSlot() {
  static std::unique_ptr<Station> station;
  return station;
}

Station& TheStation() {
  if (!StationSlot()) StationSlot() = std::make_unique<Station>();
  return *StationSlot();
}

qeltest::SaveFootprint& AddedBySave() {
  static qeltest::SaveFootprint added;
  return added;
}

void BM_ProofSheetReplacementSave(benchmark::State& state) {
  Station& station = TheStation();
  int saves = 0;
  pagebench::TimeSave(
      state, station.Path(), [&] { return ++saves <= kSheets && station.Prepare(); },
      [&station] { return station.Module().Save(); }, AddedBySave());
  state.counters["grid_rows"] = station.gridRows;
}

void BM_RawSqliteSameWrites(benchmark::State& state) { pagebench::TimeRawReplay(state, TheStation().Path(), AddedBySave()); }

BENCHMARK(BM_ProofSheetReplacementSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawSqliteSameWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return pagebench::Main(argc, argv, {{"BM_ProofSheetReplacementSave", "BM_RawSqliteSameWrites", 0}},
                         [] { StationSlot().reset(); });
}
