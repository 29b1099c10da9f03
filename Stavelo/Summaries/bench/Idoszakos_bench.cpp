// Speed of the consolidated period summary's two collectors over a year of a busy station (15 000
// invoices with two stock links each, 30 000 stock movements), a month and the whole year, against
// one grouped join straight on the station's SQLite file, which also checks the total.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QDate>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "Dm_idoszakospo.h"
#include "QelCliStl/FncLoader.h"
#include "SummaryKit.h"
#include "TdmShared.h"

namespace {

const int kInvoices = qeltest::Sized(15000, 150);
const int kMovements = qeltest::Sized(30000, 300);

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

std::string Number(time_t t) {
  struct tm u {};
  gmtime_r(&t, &u);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &u);
  return buf;
}

// Invoices 35 minutes apart from 2025-01-01 (UTC), one in twenty a storno, each with one item and
// two stock links (a sheet and a plaque out of the issued store) and one certificate; movements
// into and out of the spoiled and lost stores, about 80 a day.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/idoszakbench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY,
                     SUMMARY_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo), r(rakt);
      n << "database NOXKNAPLO\n";
      r << "database NOXKRAKT\ntable RAKTAR RAK_ID RAK_NEV\n";
      for (int s = 1; s <= 9; ++s) r << "row " << Id(s) << " Raktar" << s << "\n";
      r << "table MOZG_TIP MTI_ID MTI_BEVET\nrow " << Id(1) << " 1\nrow " << Id(2) << " \"\"\n";
      r << "table CIKK CIK_ID CIK_NEV\n";
      for (int c = 1; c <= 4; ++c) r << "row " << Id(c) << " Cikk" << c << "\n";
      const time_t start = 1735689600;  // 2025-01-01 00:00:00 UTC
      n << "table SZAMLA_FEJ SZF_ID SZA_ID SZF_KELT\n";
      for (int i = 0; i < kInvoices; ++i)
        n << "row " << Id(100000 + i) << " " << Id(i % 20 == 19 ? 4 : 2) << " " << Number(start + 2100 * i) << "\n";
      n << "table SZAMLA_TETEL SZE_ID SZF_ID SZE_DARAB\n";
      for (int i = 0; i < kInvoices; ++i) n << "row " << Id(200000 + i) << " " << Id(100000 + i) << " 1\n";
      n << "table SZAMLAF_TAN SZF_ID TAN_ID\n";
      for (int i = 0; i < kInvoices; ++i) n << "row " << Id(100000 + i) << " " << Id(300000 + i) << "\n";
      n << "table KESZLEI_SZAMLATET KEL_ID SZE_ID KLST_ERTEK\n";
      r << "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < kInvoices; ++i) {
        n << "row " << Id(400000 + 2 * i) << " " << Id(200000 + i) << " " << (3000 + 100 * (i % 3)) << "\n";
        n << "row " << Id(400001 + 2 * i) << " " << Id(200000 + i) << " 1000\n";
        r << "row " << Id(400000 + 2 * i) << " " << Id(1 + i % 2) << " " << Id(5) << " S" << i << " 1\n";
        r << "row " << Id(400001 + 2 * i) << " " << Id(3 + i % 2) << " " << Id(5) << " 0 1\n";
      }
      r << "table MOZGAS MOZ_ID MTI_ID MOZ_KELT\n";
      for (int i = 0; i < kMovements; ++i) {
        const QDate day = QDate(2025, 1, 1).addDays(i / 83);
        r << "row " << Id(500000 + i) << " " << Id(1 + i % 2) << " " << day.toString("yyyyMMdd").toStdString() << "\n";
      }
      r << "table MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\n";
      const int stores[] = {2, 6, 7, 9, 4};
      for (int i = 0; i < kMovements; ++i)
        r << "row " << Id(600000 + i) << " " << Id(500000 + i) << " " << Id(1 + i % 4) << " " << Id(stores[i % 5])
          << " " << (1 + i % 3) << "\n";
    }
    Seed({naplo, rakt});
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection_) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection_, block.data()) != 0) throw std::runtime_error("login");
    // As after the login: the shared module keeps the connection the summaries bind to.
    shared_ = std::make_unique<TdmShared>();
    shared_->InitDatabase(connection_);
    module_ = std::make_unique<TdmIdoszakosPO>();
    module_->Init(true);
  }
  ~Station() {
    module_.reset();
    shared_.reset();
  }
  TdmIdoszakosPO& Module() { return *module_; }

private:
  int32_t connection_ = 0;
  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmIdoszakosPO> module_;
};

Station& TheStation() {
  static Station station;
  return station;
}

void Collect(benchmark::State& state, const QDate& first, const QDate& last) {
  TdmIdoszakosPO& module = TheStation().Module();
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    summaries::SummaryRowMap map;
    total = 0;
    if (module.CollectInvoiceItems(first, last, map, total) != 0 || module.CollectDefectiveStock(first, last, map) != 0)
      state.SkipWithError("collector");
    rows = map.size();
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_CollectMonth(benchmark::State& state) { Collect(state, QDate(2025, 1, 1), QDate(2025, 1, 31)); }
BENCHMARK(BM_CollectMonth)->Unit(benchmark::kMillisecond);

void BM_CollectYear(benchmark::State& state) { Collect(state, QDate(2025, 1, 1), QDate(2025, 12, 31)); }
BENCHMARK(BM_CollectYear)->Unit(benchmark::kMillisecond);

// The year's used items and their total by one grouped join, and the faulty stock by another.
void BM_RawJoinYear(benchmark::State& state) {
  Station& station = TheStation();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  const char* used =
      "SELECT c.CIK_NEV, l.KLST_ERTEK, COUNT(*) FROM \"NOXKNAPLO$SZAMLA_FEJ\" f "
      "JOIN \"NOXKNAPLO$SZAMLA_TETEL\" t ON t.SZF_ID = f.SZF_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = t.SZE_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID COLLATE BINARY "
      "WHERE f.SZF_KELT >= ? AND f.SZF_KELT < ? AND f.SZA_ID COLLATE BINARY NOT IN (?, ?) GROUP BY c.CIK_NEV COLLATE BINARY, l.KLST_ERTEK";
  const char* faulty =
      "SELECT i.CIK_ID, i.RAK_ID, SUM(CASE WHEN m.MTI_ID = ? COLLATE BINARY THEN i.MZT_MENNYI ELSE -i.MZT_MENNYI END) "
      "FROM \"NOXKRAKT$MOZGAS\" m JOIN \"NOXKRAKT$MOZGAS_TETEL\" i ON i.MOZ_ID = m.MOZ_ID COLLATE BINARY "
      "WHERE m.MOZ_KELT >= ? AND m.MOZ_KELT <= ? AND i.RAK_ID COLLATE BINARY IN (?, ?, ?, ?) GROUP BY i.CIK_ID COLLATE BINARY, i.RAK_ID COLLATE BINARY";
  sqlite3_stmt* u = nullptr;
  sqlite3_stmt* f = nullptr;
  if (sqlite3_prepare_v2(db, used, -1, &u, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, faulty, -1, &f, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const double from = summaries::LocalDayStart(QDate(2025, 1, 1)).ToNumber(false);
  const double to = summaries::LocalDayStart(QDate(2025, 12, 31), 1).ToNumber(false);
  const std::string storno = Id(4), cancelled = Id(5), intake = Id(1);
  const std::string stores[] = {Id(2), Id(6), Id(7), Id(9)};
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    total = 0;
    rows = 0;
    sqlite3_reset(u);
    sqlite3_bind_double(u, 1, from);
    sqlite3_bind_double(u, 2, to);
    sqlite3_bind_text(u, 3, storno.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(u, 4, cancelled.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(u) == SQLITE_ROW) {
      total += static_cast<int64_t>(sqlite3_column_double(u, 1)) * sqlite3_column_int64(u, 2);
      ++rows;
    }
    sqlite3_reset(f);
    sqlite3_bind_text(f, 1, intake.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(f, 2, 20250101);
    sqlite3_bind_int(f, 3, 20251231);
    for (int s = 0; s < 4; ++s) sqlite3_bind_text(f, 4 + s, stores[s].c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(f) == SQLITE_ROW) ++rows;
  }
  sqlite3_finalize(u);
  sqlite3_finalize(f);
  sqlite3_close(db);
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawJoinYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Budapest", 0);
  tzset();
  QApplication app(argc, argv);
  // Goals are absolute (a month under 1 s, a year under 5 s); the ratio is reported.
  return qeltest::RunWithRatios(argc, argv, {{"BM_CollectYear", "BM_RawJoinYear", 0}});
}
