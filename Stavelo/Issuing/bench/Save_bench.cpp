// The save of a certificate on a proof sheet with a ten-row grid, end to end (the checks, both
// levels, the certificate, the give-out, the links, the rows and a bill of one head and link),
// against the same row inserts in one transaction straight on the station's SQLite file. The
// page is filled for the next sheet outside the timing; the rows one save adds are counted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "Raktardatamodule.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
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

// Windows-1250 texts are stored as UTF-8; a byte order suffices here.
int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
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
      for (int s = 0; s < kSheets; ++s) k << "row BK" << s << " " << Id(1) << " " << Id(4) << " B" << 5000 + s << " 1\n";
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
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    shared_ = std::make_unique<TdmShared>();
    shared_->SetConnection(connection);
    for (int kind : {21, 22, 23})
      if (shared_->GetDbHandler()->OpenDb(kind) != 0) throw std::runtime_error("open");
    shared_->GetDbDescMap().OpenAllTablespaces();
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
    IssuingServices services;
    services.PrintCertificate = [](const std::string&, bool) {};
    TdmShared* shared = shared_.get();
    services.RecordInvoice = [shared](std::string id, bool, std::string*) {
      DbHandler& db = *shared->GetDbHandler();
      int rc = db.BeginTransaction("Számla rögzítése");
      if (rc != 0) return rc;
      dbs::noxknaplo::SZAMLA_FEJ head{};
      const std::string invoiceId = shared->NewId(22, "Szamla_Fej");
      Put(head.SZF_ID, invoiceId);
      rc = db.NewRec(22, head, dbs::noxknaplo::SZAMLA_FEJ::kRecNo);
      dbs::noxknaplo::SZAMLAF_TAN link{};
      Put(link.SZF_ID, invoiceId);
      Put(link.TAN_ID, id);
      if (rc == 0) rc = db.NewRec(22, link, dbs::noxknaplo::SZAMLAF_TAN::kRecNo);
      const int end = db.EndTransaction(rc == 0);
      return rc != 0 ? rc : end;
    };
    dm.SetServices(services);
    if (dm.Refresh(true) != 0) throw std::runtime_error("refresh");
  }

  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmKdb> catalogue_;
  std::unique_ptr<TdmRaktar> stock_;
  std::unique_ptr<TfraTanusitvanyKiadas> frame_;
};

std::unique_ptr<Station>& StationSlot() {
  static std::unique_ptr<Station> station;
  return station;
}

Station& TheStation() {
  if (!StationSlot()) StationSlot() = std::make_unique<Station>();
  return *StationSlot();
}

int nextSheet = 0;

// Rows per table, read straight from the file.
std::map<std::string, long> RowCounts(sqlite3* db) {
  std::map<std::string, long> counts;
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%$%'", -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  for (const std::string& table : tables) {
    sqlite3_stmt* count = nullptr;
    const std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW)
      counts[table] = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
  }
  return counts;
}

// What one save added, table by table; filled by the first benchmark.
std::map<std::string, long>& AddedBySave() {
  static std::map<std::string, long> added;
  return added;
}

void BM_Save(benchmark::State& state) {
  Station& station = TheStation();
  sqlite3* raw = nullptr;
  sqlite3_open_v2(station.Path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_create_collation(raw, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  long rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (nextSheet >= kSheets || !station.Prepare(nextSheet++)) {
      state.SkipWithError("no sheet to save on");
      break;
    }
    const std::map<std::string, long> before = AddedBySave().empty() ? RowCounts(raw) : std::map<std::string, long>{};
    state.ResumeTiming();
    const int rc = station.Module().Save();
    state.PauseTiming();
    if (rc != 0) {
      state.SkipWithError("the save failed");
      break;
    }
    if (AddedBySave().empty()) {
      for (const auto& [table, count] : RowCounts(raw)) {
        const auto it = before.find(table);
        const long added = count - (it != before.end() ? it->second : 0);
        if (added > 0) AddedBySave()[table] = added;
      }
    }
    state.ResumeTiming();
  }
  for (const auto& [table, added] : AddedBySave()) {
    rows += added;
  }
  state.counters["rows_added"] = static_cast<double>(rows);
  sqlite3_close(raw);
}

// The same numbers of rows into the same tables in one transaction, each with a fresh id.
void BM_RawSqliteInserts(benchmark::State& state) {
  TheStation();
  if (AddedBySave().empty()) {
    state.SkipWithError("run BM_Save first");
    return;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(TheStation().Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  sqlite3_busy_timeout(db, 5000);
  std::vector<std::pair<sqlite3_stmt*, long>> inserts;
  for (const auto& [table, added] : AddedBySave()) {
    sqlite3_stmt* info = nullptr;
    const std::string pragma = "PRAGMA table_info(\"" + table + "\")";
    sqlite3_prepare_v2(db, pragma.c_str(), -1, &info, nullptr);
    // Every column gets the row's fresh id, so no unique index (compound ones too) refuses it.
    std::string columns, marks;
    while (sqlite3_step(info) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
      if (name == "$REC") continue;
      columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
      marks += marks.empty() ? "?1" : ", ?1";
    }
    sqlite3_finalize(info);
    sqlite3_stmt* insert = nullptr;
    const std::string sql = "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    inserts.emplace_back(insert, added);
  }
  long serial = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto& [insert, count] : inserts)
      for (long i = 0; i < count; ++i) {
        const std::string id = "RAW" + std::to_string(++serial);
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  for (auto& [insert, count] : inserts) sqlite3_finalize(insert);
  sqlite3_close(db);
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_RawSqliteInserts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // A window of the page (an empty plaque store, say) is closed at once.
  QTimer closer;
  closer.setInterval(2);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (frmInfoWin != nullptr && frmInfoWin->isVisible()) frmInfoWin->bbOk->click();
  });
  closer.start();
  const int rc = qeltest::RunWithRatios(argc, argv, {{"BM_Save", "BM_RawSqliteInserts", 0}});
  StationSlot().reset();
  return rc;
}
