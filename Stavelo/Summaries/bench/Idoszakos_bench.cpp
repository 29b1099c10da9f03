// Speed of the consolidated period summary's two collectors over a year of a busy station (15 000
// invoices with two stock links each, 30 000 stock movements), a month and the whole year, against
// one grouped join straight on the station's SQLite file, which also checks the total.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QDate>

#include "Dm_idoszakospo.h"
#include "SummaryBench.h"
#include "SummaryKit.h"

namespace {

using summary_bench::Id;
using summary_bench::Number;

const int kInvoices = qeltest::Sized(15000, 150);
const int kMovements = qeltest::Sized(30000, 300);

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
  }
};

using Year = summary_bench::Bound<TdmIdoszakosPO, Station>;
using History = summary_bench::Bound<TdmIdoszakosPO, summary_bench::SummaryHistory>;

Year& TheYear() {
  static Year year;
  return year;
}
History& TheHistory(int years) {
  static std::map<int, std::unique_ptr<History>> stations;
  auto& station = stations[years];
  if (!station) station = std::make_unique<History>(years);
  return *station;
}

void Collect(benchmark::State& state, TdmIdoszakosPO& module, const QDate& first, const QDate& last) {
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

void BM_CollectMonth(benchmark::State& state) { Collect(state, TheYear().TheModule(), QDate(2025, 1, 1), QDate(2025, 1, 31)); }
BENCHMARK(BM_CollectMonth)->Unit(benchmark::kMillisecond);

void BM_CollectYear(benchmark::State& state) { Collect(state, TheYear().TheModule(), QDate(2025, 1, 1), QDate(2025, 12, 31)); }
BENCHMARK(BM_CollectYear)->Unit(benchmark::kMillisecond);

// The period's used items and their total by one grouped join, and the faulty stock by another.
void RawJoin(benchmark::State& state, const std::string& path, const QDate& first, const QDate& last) {
  summary_bench::Raw used(path,
      "SELECT c.CIK_NEV, l.KLST_ERTEK, COUNT(*) FROM \"NOXKNAPLO$SZAMLA_FEJ\" f "
      "JOIN \"NOXKNAPLO$SZAMLA_TETEL\" t ON t.SZF_ID = f.SZF_ID "
      "JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = t.SZE_ID "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID "
      "JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID "
      "WHERE f.SZF_KELT >= ? AND f.SZF_KELT < ? AND f.SZA_ID NOT IN (?, ?) GROUP BY c.CIK_NEV, l.KLST_ERTEK");
  summary_bench::Raw faulty(path,
      "SELECT i.CIK_ID, i.RAK_ID, SUM(CASE WHEN m.MTI_ID = ? THEN i.MZT_MENNYI ELSE -i.MZT_MENNYI END) "
      "FROM \"NOXKRAKT$MOZGAS\" m JOIN \"NOXKRAKT$MOZGAS_TETEL\" i ON i.MOZ_ID = m.MOZ_ID "
      "WHERE m.MOZ_KELT >= ? AND m.MOZ_KELT <= ? AND i.RAK_ID IN (?, ?, ?, ?) GROUP BY i.CIK_ID, i.RAK_ID");
  if (!used.Ready(state) || !faulty.Ready(state)) return;
  const double from = summaries::LocalDayStart(first).ToNumber(false);
  const double to = summaries::LocalDayStart(last, 1).ToNumber(false);
  const auto day = [](const QDate& d) { return static_cast<long long>(d.year() * 10000 + d.month() * 100 + d.day()); };
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    total = 0;
    rows = 0;
    used.Start().Bind(1, from).Bind(2, to).Bind(3, Id(4)).Bind(4, Id(5));
    while (used.Step()) {
      total += static_cast<int64_t>(sqlite3_column_double(used.Row(), 1)) * sqlite3_column_int64(used.Row(), 2);
      ++rows;
    }
    faulty.Start().Bind(1, Id(1)).Bind(2, day(first)).Bind(3, day(last));
    for (int s = 0; s < 4; ++s) faulty.Bind(4 + s, Id(std::array<int, 4>{2, 6, 7, 9}[s]));
    while (faulty.Step()) ++rows;
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_RawJoinYear(benchmark::State& state) {
  RawJoin(state, TheYear().TheStation().Path(), QDate(2025, 1, 1), QDate(2025, 12, 31));
}
BENCHMARK(BM_RawJoinYear)->Unit(benchmark::kMillisecond);

// March of the last year on the stations of one and of ten years of history.
const QDate kMonthFirst(qeltest::History::kLastYear, 3, 1), kMonthLast(qeltest::History::kLastYear, 3, 31);

}  // namespace

int main(int argc, char** argv) {
  // Goals are absolute (a month under 1 s, a year under 5 s); the ratio is reported. On the
  // stations of history the month of ten years stays within 1.2x of the month of one.
  const auto month = [](int years) {
    return [years](benchmark::State& state) { Collect(state, TheHistory(years).TheModule(), kMonthFirst, kMonthLast); };
  };
  return summary_bench::Main(argc, argv,
                             {{"BM_CollectYear", "BM_RawJoinYear", 0},
                              {"BM_HistoryMonth10y", "BM_HistoryRawMonth10y", 0},
                              {"BM_HistoryMonth10y", "BM_HistoryMonth1y", 1.2}},
                             {{"BM_HistoryMonth1y", month(1)},
                              {"BM_HistoryMonth10y", month(10)},
                              {"BM_HistoryRawMonth10y", [](benchmark::State& state) {
                                 RawJoin(state, TheHistory(10).TheStation().Path(), kMonthFirst, kMonthLast);
                               }}});
}
