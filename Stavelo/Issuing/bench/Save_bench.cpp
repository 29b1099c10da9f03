// The save of a certificate on a proof sheet with a ten-row grid, end to end (the checks, both
// levels, the certificate, the give-out, the links, the rows and a bill of one head and link),
// against the same row inserts in one transaction straight on the station's SQLite file. The
// page is filled for the next sheet outside the timing; the rows one save adds are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchStation.h"
#include "PageSaveBench.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "QelCliStl/DbDescMap.h"
#include "Raktardatamodule.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"

namespace {

const int kSheets = qeltest::Sized(400, 40);
constexpr int kGridRows = 10;

std::string Id(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The station of the page's seeds with kSheets more petrol sheets of log B0001 in store 4.
class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/savebench", FncLoader::kLibraryVariable, SAVE_BENCH_LIBRARY, SAVE_BENCH_CREATE_TOOL) {
    std::vector<std::string> seeds;
    for (const char* name : {"NOXKNAPLO.page.seed", "NOXKALAP.page.seed", "NOXKRAKT.page.seed", "KDB.page.seed"})
      seeds.push_back(std::string(SAVE_BENCH_SEEDS) + "/" + name);
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo);
      n << "database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID TAN_ALVAZSZAM\n";
      for (int s = 0; s < kSheets; ++s) n << "row BENCH" << Id(s).substr(5) << " N1 \"\"\n";
    }
    {
      std::ofstream k(rakt);
      k << "database NOXKRAKT\ntable MOZG_TIP MTI_ID MTI_NEXTBIZ\nrow " << Id(1) << " 100\nrow " << Id(2) << " 200\n";
      k << "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int s = 0; s < kSheets; ++s)
        k << "row BK" << s << " " << Id(1) << " " << Id(4) << " B" << 5000 + s << " 1\n";
      k << "row KP3 " << Id(3) << " " << Id(4) << " 0 " << kSheets << "\n";
      k << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int s = 0; s < kSheets; ++s) k << "row BK" << s << " BENCH" << Id(s).substr(5) << "\n";
      k << "table KESZLET KESZ_ID CIK_ID RAK_ID KESZ_MENNYISEG\nrow S3 " << Id(1) << " " << Id(4) << " " << kSheets
        << "\n";
    }
    seeds.push_back(naplo);
    seeds.push_back(rakt);
    Seed(seeds);
    Login();
  }
  ~Station() {
    frame_.reset();
    catalogue_.reset();
    stock_.reset();
  }

  TdmTanusitvanyKiadas& Module() { return *frame_->Module(); }
  int Save() { return Module().Save(); }
  // The page for the next sheet not saved on yet.
  bool Prepare() { return nextSheet_ < kSheets && Prepare(nextSheet_++); }
  TfraTanusitvanyKiadas& Frame() { return *frame_; }

  // The page for the next sheet: vehicle V1, log B0001, the sheet, the persons, the texts, the
  // visual items and a grid of ten rows that pass their checks.
  bool Prepare(int sheet) {
    TdmTanusitvanyKiadas& dm = Module();
    TfraTanusitvanyKiadas& f = Frame();
    if (dm.Refresh(false) != 0) return false;
    dm.aRendszamKeresExecute();
    for (int i = 0; i < f.cbNaplo->ItemCount(); ++i)
      if (f.cbNaplo->ItemText(i) == "B0001") f.cbNaplo->SetItemIndex(i);
    dm.ApplyVehicleData("B0001");
    const std::string number = "B" + std::to_string(5000 + sheet);
    for (int i = 0; i < f.cbIgazololapSzam->ItemCount(); ++i)
      if (f.cbIgazololapSzam->ItemText(i) == number) f.cbIgazololapSzam->SetItemIndex(i);
    std::string holder;
    if (!dm.ReserveSheet(number, holder)) return false;
    dm.Context->LoadClerk("D2");
    dm.Context->LoadIssuer("D1");
    for (int i = 0; i < f.cbPlakettSzin->ItemCount(); ++i)
      if (f.cbPlakettSzin->ItemText(i) == "Kék") f.cbPlakettSzin->SetItemIndex(i);
    f.meMunkalapszam->SetText("4711");
    f.meKMOraallas->SetText("123456");
    for (int i = 0; i < f.lvSzemrevetelezes->ItemCount(); ++i) f.lvSzemrevetelezes->SetSubItemImage(i, 0, 1);
    dm.MeresTipusok.clear();
    for (int r = 0; r < kGridRows; ++r) {
      TdmTanusitvanyKiadas::Meres_tipus type{};
      Put(type.MTIP_ID, Id(3));
      Put(type.MTIP_NEV, "Zárásszög");
      dm.MeresTipusok.push_back(type);
    }
    vcl::TStringGrid* grid = f.sgTechnikaiAdatok;
    grid->SetColCount(4);
    grid->SetRowCount(kGridRows + 1);
    for (int r = 1; r <= kGridRows; ++r) {
      grid->SetCells(1, r, "40-50");
      grid->SetCells(2, r, "60");
      grid->SetCells(3, r, "45");
    }
    return f.cbIgazololapSzam->Text() == number;
  }

private:
  void Login() {
    shared_ = pagebench::LogIn(*this);
    catalogue_ = std::make_unique<TdmKdb>(shared_.get());
    catalogue_->Init(true);
    stock_ = std::make_unique<TdmRaktar>(shared_.get());
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = "V1";
      return 1;
    });
    frame_ = std::make_unique<TfraTanusitvanyKiadas>(nullptr, shared_.get());
    TdmTanusitvanyKiadas& dm = Module();
    dm.SetRightCheck([](long) { return true; });
    dm.SetCatalogue(catalogue_.get());
    dm.SetStock(stock_.get());
    IssuingServices services = pagebench::Billing(shared_.get());
    dm.SetServices(services);
    if (dm.Refresh(true) != 0) throw std::runtime_error("refresh");
  }

  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmKdb> catalogue_;
  std::unique_ptr<TdmRaktar> stock_;
  std::unique_ptr<TfraTanusitvanyKiadas> frame_;
  int nextSheet_ = 0;
};

void BM_Save(benchmark::State& state) { pagebench::TimeStationSave<Station>(state); }

// The same numbers of rows into the same tables in one transaction, each with a fresh id.
void BM_RawSqliteInserts(benchmark::State& state) { pagebench::TimeStationReplay<Station>(state); }

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_RawSqliteInserts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  return pagebench::Main(argc, argv, {{"BM_Save", "BM_RawSqliteInserts", 0}},
                         [] { pagebench::StationSlot<Station>().reset(); });
}
