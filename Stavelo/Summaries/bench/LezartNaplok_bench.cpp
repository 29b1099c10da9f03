// Speed of the closed-logs summary's two collectors over two years of a busy station (15 000
// certificates a year in logs of 50, each log settled once at its month's end, after ten earlier
// years of log events, every certificate billed on its own receipt with two pieces, one in ten
// spoiled into a faulty store), a month and a year, against one grouped join straight on the
// station's SQLite file, which also checks the rows and the total. The time spent pumping events
// is measured on its own.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QDate>
#include <QDateTime>

#include "SummaryBench.h"
#include "SummaryKit.h"
#include "dm_LezartNaplokOSSZ.h"

namespace {

using summary_bench::Id;

const int kCertificates = qeltest::Sized(30000, 300);  // two years
constexpr int kPerLog = 50;
const int kEarlierLogs = qeltest::Sized(3000, 30);

// Settlement of log `log`: 20:00 UTC of a day within its month (25 logs a month from 2024-01).
time_t SettledAt(int log) {
  const QDate day = QDate(2024, 1, 1).addMonths(log / 25).addDays(log % 25);
  return static_cast<time_t>(QDateTime(day, QTime(20, 0), Qt::UTC).toSecsSinceEpoch());
}

void WriteSeeds(std::ostream& n, std::ostream& r) {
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
    r << "row " << Id(600000 + i) << " " << Id(1) << " " << Id(1 + i % 2) << " " << Id(stores[(i / 10) % 4]) << " 1\n";
  r << "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\n";
  for (int i = 0; i < kCertificates; i += 10)
    r << "row " << Id(700000 + i) << " " << Id(600000 + i) << " " << Id(400000 + 2 * i) << " 1\n";
}

class Station : public summary_bench::SeededStation {
public:
  Station() : SeededStation("/tmp/lezartbench", WriteSeeds) {}
};

using Years = summary_bench::Bound<Station, TdmLezartNaplokOSSZ>;
using History = summary_bench::Bound<summary_bench::SummaryHistory, TdmLezartNaplokOSSZ>;

History& TheHistory(int years) { return summary_bench::OfYears<History>(years); }

// The collectors over a month and over the year of the benchmark's station.
const summary_bench::Collectors<TdmLezartNaplokOSSZ, summaries::SummaryRowMap> Collect{
    &TdmLezartNaplokOSSZ::CollectUsedItems, &TdmLezartNaplokOSSZ::CollectFaultyStock};
[[maybe_unused]] const bool kPeriods =
    summary_bench::RegisterPeriods<Years>(Collect, {{"BM_ClosedMonth", QDate(2025, 3, 1), QDate(2025, 3, 31)},
                                                    {"BM_ClosedYear", QDate(2025, 1, 1), QDate(2025, 12, 31)}});

// The pumping a year's run does: once per row of the two whole-table reads, read twice.
void BM_ClosedYearPumping(benchmark::State& state) {
  const size_t calls = 2 * (2 * kCertificates / kPerLog) + kCertificates / 25;
  for (auto _ : state) {
    size_t counter = 0;
    for (size_t i = 0; i < calls; ++i) summaries::PumpEvents(counter);
  }
}
BENCHMARK(BM_ClosedYearPumping)->Unit(benchmark::kMillisecond);

// The period's settled logs, consumed items with their total, and faulty stock by grouped joins.
void RawJoin(benchmark::State& state, const std::string& path, const QDate& first, const QDate& last) {
  const std::string settled =
      "WITH s AS (SELECT DISTINCT NAP_ID FROM \"NOXKNAPLO$NAPLO_ESEMENY\" "
      "WHERE NES_ID = ?1 AND NAE_IDOPONT >= ?2 AND NAE_IDOPONT < ?3) ";
  summary_bench::Raw logs(path, settled + "SELECT COUNT(*) FROM s");
  summary_bench::Raw used(
      path,
      settled +
          "SELECT (c.CIK_NEV || CASE WHEN EXISTS (SELECT 1 FROM \"NOXKNAPLO$POTLAS_TANUS\" p WHERE p.TAN_ID = t.TAN_ID) "
          "THEN ' p' ELSE ' f' END) AS item, l.KLST_ERTEK, COUNT(*) "
          "FROM s JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.NAP_ID = s.NAP_ID "
          "JOIN \"NOXKNAPLO$SZAMLAF_TAN\" a ON a.TAN_ID = t.TAN_ID "
          "JOIN \"NOXKNAPLO$SZAMLA_FEJ\" f ON f.SZF_ID = a.SZF_ID "
          "JOIN \"NOXKNAPLO$SZAMLA_TETEL\" e ON e.SZF_ID = f.SZF_ID "
          "JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = e.SZE_ID "
          "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID "
          "JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID "
          "WHERE f.SZA_ID NOT IN (?4, ?5) GROUP BY item, l.KLST_ERTEK");
  summary_bench::Raw faulty(
      path, settled +
                "SELECT i.CIK_ID, i.RAK_ID, SUM(i.MZT_MENNYI) FROM \"NOXKRAKT$MOZGAS_TETEL\" i WHERE i.MZT_ID IN ("
                "SELECT m.MZT_ID FROM s JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.NAP_ID = s.NAP_ID "
                "JOIN \"NOXKRAKT$TANUS_KESZLEI\" k ON k.TAN_ID = t.TAN_ID "
                "JOIN \"NOXKRAKT$MOZGTET_KESZLEI\" m ON m.KEL_ID = k.KEL_ID) "
                "AND i.RAK_ID IN (?6, ?7, ?8, ?9) GROUP BY i.CIK_ID, i.RAK_ID");
  if (!logs.Ready(state) || !used.Ready(state) || !faulty.Ready(state)) return;
  const long long from = QDateTime(first, QTime(0, 0)).toSecsSinceEpoch();
  const long long to = QDateTime(last.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    total = 0;
    rows = 0;
    for (summary_bench::Raw* q : {&logs, &used, &faulty}) q->Start().Bind(1, Id(2)).Bind(2, from).Bind(3, to);
    used.Bind(4, Id(4)).Bind(5, Id(5));
    for (int k = 0; k < 4; ++k) faulty.Bind(6 + k, Id(std::array<int, 4>{2, 6, 7, 9}[k]));
    while (logs.Step()) rows += static_cast<size_t>(sqlite3_column_int64(logs.Row(), 0));
    summary_bench::AddUsedRows(used, total, rows);
    while (faulty.Step()) ++rows;
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ClosedRawJoinYear(benchmark::State& state) {
  RawJoin(state, summary_bench::Once<Years>().TheStation().Path(), QDate(2025, 1, 1), QDate(2025, 12, 31));
}
BENCHMARK(BM_ClosedRawJoinYear)->Unit(benchmark::kMillisecond);

// March of the last year on the stations of one and of ten years of history.
const QDate kMonthFirst(qeltest::History::kLastYear, 3, 1), kMonthLast(qeltest::History::kLastYear, 3, 31);

}  // namespace

int main(int argc, char** argv) {
  // Goals are absolute (a month under 1 s, a year under 5 s); the ratio is reported. The rows and
  // the total counters of the collectors' and the join's year agree. On the stations of history
  // the month of ten years stays within 1.2x of the month of one.
  const auto month = [](int years) {
    return [years](benchmark::State& state) { Collect(state, TheHistory(years).TheModule(), kMonthFirst, kMonthLast); };
  };
  const auto raw = [](int years) {
    return [years](benchmark::State& state) {
      RawJoin(state, TheHistory(years).TheStation().Path(), kMonthFirst, kMonthLast);
    };
  };
  return summary_bench::Main(argc, argv,
                             {{"BM_ClosedYear", "BM_ClosedRawJoinYear", 0},
                              {"BM_ClosedMonth1y", "BM_ClosedRawMonth1y", 0},
                              {"BM_ClosedMonth10y", "BM_ClosedRawMonth10y", 0},
                              {"BM_ClosedMonth10y", "BM_ClosedMonth1y", 1.2}},
                             {{"BM_ClosedMonth1y", month(1)},
                              {"BM_ClosedRawMonth1y", raw(1)},
                              {"BM_ClosedMonth10y", month(10)},
                              {"BM_ClosedRawMonth10y", raw(10)}});
}
