// Speed of the closed-logs summary's two collectors over two years of a busy station (15 000
// certificates a year in logs of 50, each log settled once at its month's end, after ten earlier
// years of log events, every certificate billed on its own receipt with two pieces, one in ten
// spoiled into a faulty store), a month and a year, against one grouped join straight on the
// station's SQLite file, which also checks the rows and the total. The time spent pumping events
// is measured on its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QDateTime>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/FncLoader.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "dm_LezartNaplokOSSZ.h"

namespace {

const int kCertificates = qeltest::Sized(30000, 300);  // two years
constexpr int kPerLog = 50;
const int kEarlierLogs = qeltest::Sized(3000, 30);

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// Settlement of log `log`: 20:00 UTC of a day within its month (25 logs a month from 2024-01).
time_t SettledAt(int log) {
  const QDate day = QDate(2024, 1, 1).addMonths(log / 25).addDays(log % 25);
  return static_cast<time_t>(QDateTime(day, QTime(20, 0), Qt::UTC).toSecsSinceEpoch());
}

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/lezartbench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY,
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
      const int logs = kCertificates / kPerLog;
      n << "table NAPLO NAP_ID NAP_SZAM\n";
      for (int l = 0; l < logs; ++l) n << "row " << Id(10000 + l) << " N" << l << "\n";
      n << "table NAPLO_ESEMENY NAE_ID NES_ID NAP_ID NAE_IDOPONT\n";
      for (int l = 0; l < logs; ++l) {
        n << "row " << Id(20000 + 2 * l) << " " << Id(1) << " " << Id(10000 + l) << " " << SettledAt(l) - 86400 << "\n";
        n << "row " << Id(20001 + 2 * l) << " " << Id(2) << " " << Id(10000 + l) << " " << SettledAt(l) << "\n";
      }
      // Ten earlier years of settled logs: the events a station keeps, which no period here holds.
      for (int l = 0; l < kEarlierLogs; ++l) {
        const time_t at = SettledAt(l) - 10 * 365 * 86400;
        n << "row " << Id(800000 + 2 * l) << " " << Id(1) << " " << Id(900000 + l) << " " << at - 86400 << "\n";
        n << "row " << Id(800001 + 2 * l) << " " << Id(2) << " " << Id(900000 + l) << " " << at << "\n";
      }
      n << "table POTLAS_TANUS POT_ID TAN_ID\n";
      for (int i = 0; i < kCertificates; i += 25) n << "row " << Id(2) << " " << Id(300000 + i) << "\n";
      n << "table TANUSITVANY TAN_ID NAP_ID\n";
      for (int i = 0; i < kCertificates; ++i) n << "row " << Id(300000 + i) << " " << Id(10000 + i / kPerLog) << "\n";
      n << "table SZAMLAF_TAN SZF_ID TAN_ID\n";
      for (int i = 0; i < kCertificates; ++i) n << "row " << Id(100000 + i) << " " << Id(300000 + i) << "\n";
      n << "table SZAMLA_FEJ SZF_ID SZA_ID\n";
      for (int i = 0; i < kCertificates; ++i) n << "row " << Id(100000 + i) << " " << Id(i % 20 == 19 ? 4 : 2) << "\n";
      n << "table SZAMLA_TETEL SZE_ID SZF_ID SZE_DARAB\n";
      for (int i = 0; i < kCertificates; ++i) n << "row " << Id(200000 + i) << " " << Id(100000 + i) << " 1\n";
      n << "table KESZLEI_SZAMLATET KEL_ID SZE_ID KLST_ERTEK\n";
      r << "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < kCertificates; ++i) {
        n << "row " << Id(400000 + 2 * i) << " " << Id(200000 + i) << " " << (3000 + 100 * (i % 3)) << "\n";
        n << "row " << Id(400001 + 2 * i) << " " << Id(200000 + i) << " 1000\n";
        r << "row " << Id(400000 + 2 * i) << " " << Id(1 + i % 2) << " " << Id(5) << " S" << i << " 1\n";
        r << "row " << Id(400001 + 2 * i) << " " << Id(3 + i % 2) << " " << Id(5) << " 0 1\n";
      }
      r << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int i = 0; i < kCertificates; ++i) {
        r << "row " << Id(400000 + 2 * i) << " " << Id(300000 + i) << "\n";
        r << "row " << Id(400001 + 2 * i) << " " << Id(300000 + i) << "\n";
      }
      // One certificate in ten spoils its sheet: a take-out of the issued store, an intake into a
      // faulty store.
      r << "table MOZGAS MOZ_ID MTI_ID MOZ_KELT\nrow " << Id(1) << " " << Id(1) << " 20240101\n";
      r << "table MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\n";
      const int stores[] = {2, 6, 7, 9};
      for (int i = 0; i < kCertificates; i += 10)
        r << "row " << Id(600000 + i) << " " << Id(1) << " " << Id(1 + i % 2) << " " << Id(stores[(i / 10) % 4])
          << " 1\n";
      r << "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\n";
      for (int i = 0; i < kCertificates; i += 10)
        r << "row " << Id(700000 + i) << " " << Id(600000 + i) << " " << Id(400000 + 2 * i) << " 1\n";
    }
    Seed({naplo, rakt});
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection_) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection_, block.data()) != 0) throw std::runtime_error("login");
    shared_ = std::make_unique<TdmShared>();
    shared_->InitDatabase(connection_);
    module_ = std::make_unique<TdmLezartNaplokOSSZ>();
    module_->Init(true);
  }
  ~Station() {
    module_.reset();
    shared_.reset();
  }
  TdmLezartNaplokOSSZ& Module() { return *module_; }

private:
  int32_t connection_ = 0;
  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmLezartNaplokOSSZ> module_;
};

Station& TheStation() {
  static Station station;
  return station;
}

void Collect(benchmark::State& state, const QDate& first, const QDate& last) {
  TdmLezartNaplokOSSZ& module = TheStation().Module();
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    summaries::SummaryRowMap map;
    total = 0;
    if (module.CollectUsedItems(first, last, map, total) != 0 || module.CollectFaultyStock(first, last, map) != 0)
      state.SkipWithError("collector");
    rows = map.size();
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ClosedMonth(benchmark::State& state) { Collect(state, QDate(2025, 3, 1), QDate(2025, 3, 31)); }
BENCHMARK(BM_ClosedMonth)->Unit(benchmark::kMillisecond);

void BM_ClosedYear(benchmark::State& state) { Collect(state, QDate(2025, 1, 1), QDate(2025, 12, 31)); }
BENCHMARK(BM_ClosedYear)->Unit(benchmark::kMillisecond);

// The pumping a year's run does: once per row of the two whole-table reads, read twice.
void BM_ClosedYearPumping(benchmark::State& state) {
  const size_t calls = 2 * (2 * kCertificates / kPerLog) + kCertificates / 25;
  for (auto _ : state) {
    size_t counter = 0;
    for (size_t i = 0; i < calls; ++i) summaries::PumpEvents(counter);
  }
}
BENCHMARK(BM_ClosedYearPumping)->Unit(benchmark::kMillisecond);

// The year's settled logs, consumed items with their total, and faulty stock by grouped joins.
void BM_ClosedRawJoinYear(benchmark::State& state) {
  Station& station = TheStation();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  const char* settled =
      "WITH s AS (SELECT DISTINCT NAP_ID COLLATE BINARY AS NAP_ID FROM \"NOXKNAPLO$NAPLO_ESEMENY\" "
      "WHERE NES_ID = ?1 COLLATE BINARY AND NAE_IDOPONT >= ?2 AND NAE_IDOPONT < ?3) ";
  const std::string used = std::string(settled) +
      "SELECT (c.CIK_NEV || CASE WHEN p.TAN_ID IS NULL THEN ' f' ELSE ' p' END) COLLATE BINARY AS item, l.KLST_ERTEK, "
      "COUNT(*) "
      "FROM s JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.NAP_ID = s.NAP_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$SZAMLAF_TAN\" a ON a.TAN_ID = t.TAN_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$SZAMLA_FEJ\" f ON f.SZF_ID = a.SZF_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$SZAMLA_TETEL\" e ON e.SZF_ID = f.SZF_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = e.SZE_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID COLLATE BINARY "
      "LEFT JOIN (SELECT DISTINCT TAN_ID COLLATE BINARY AS TAN_ID FROM \"NOXKNAPLO$POTLAS_TANUS\") p ON p.TAN_ID = t.TAN_ID COLLATE BINARY "
      "WHERE f.SZA_ID COLLATE BINARY NOT IN (?4, ?5) GROUP BY item, l.KLST_ERTEK";
  const std::string faulty = std::string(settled) +
      "SELECT i.CIK_ID, i.RAK_ID, SUM(i.MZT_MENNYI) FROM \"NOXKRAKT$MOZGAS_TETEL\" i WHERE i.MZT_ID COLLATE BINARY IN ("
      "SELECT m.MZT_ID COLLATE BINARY FROM s JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.NAP_ID = s.NAP_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$TANUS_KESZLEI\" k ON k.TAN_ID = t.TAN_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$MOZGTET_KESZLEI\" m ON m.KEL_ID = k.KEL_ID COLLATE BINARY) "
      "AND i.RAK_ID COLLATE BINARY IN (?6, ?7, ?8, ?9) GROUP BY i.CIK_ID COLLATE BINARY, i.RAK_ID COLLATE BINARY";
  const std::string logs = std::string(settled) + "SELECT COUNT(*) FROM s";
  sqlite3_stmt* statements[3] = {};
  const std::string* texts[3] = {&logs, &used, &faulty};
  for (int q = 0; q < 3; ++q) {
    if (sqlite3_prepare_v2(db, texts[q]->c_str(), -1, &statements[q], nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
      sqlite3_close(db);
      return;
    }
  }
  const int64_t from = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
  const int64_t to = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
  const std::string event = Id(2), storno = Id(4), cancelled = Id(5);
  const std::string stores[] = {Id(2), Id(6), Id(7), Id(9)};
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    total = 0;
    rows = 0;
    for (int q = 0; q < 3; ++q) {
      sqlite3_stmt* s = statements[q];
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, event.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 2, from);
      sqlite3_bind_int64(s, 3, to);
      if (q == 1) {
        sqlite3_bind_text(s, 4, storno.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 5, cancelled.c_str(), -1, SQLITE_STATIC);
      }
      if (q == 2)
        for (int k = 0; k < 4; ++k) sqlite3_bind_text(s, 6 + k, stores[k].c_str(), -1, SQLITE_STATIC);
      while (sqlite3_step(s) == SQLITE_ROW) {
        if (q == 0) {
          rows += static_cast<size_t>(sqlite3_column_int64(s, 0));
          continue;
        }
        if (q == 1) total += static_cast<int64_t>(sqlite3_column_double(s, 1)) * sqlite3_column_int64(s, 2);
        ++rows;
      }
    }
  }
  for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
  sqlite3_close(db);
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ClosedRawJoinYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Budapest", 0);
  tzset();
  QApplication app(argc, argv);
  // Goals are absolute (a month under 1 s, a year under 5 s); the ratio is reported. The rows and
  // the total counters of the collectors' and the join's year agree.
  return qeltest::RunWithRatios(argc, argv, {{"BM_ClosedYear", "BM_ClosedRawJoinYear", 0}});
}
