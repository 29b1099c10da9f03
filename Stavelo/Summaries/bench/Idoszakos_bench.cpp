// Speed of the consolidated period summary's two collectors over a year of a busy station (15 000
// invoices with two stock links each, 30 000 stock movements), a month and the whole year, against
// one grouped join straight on the station's SQLite file, which also checks the total. On the
// stations of history, when asked: the month, the itemised day summary's day and the daily log
// summary's log, each against a join of the same rows.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QDate>

#include "Dm_idoszakospo.h"
#include "dm_NapiOSSZ.h"
#include "dm_NapiPO.h"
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
void WriteSeeds(std::ostream& n, std::ostream& r) {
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
    r << "row " << Id(600000 + i) << " " << Id(500000 + i) << " " << Id(1 + i % 4) << " " << Id(stores[i % 5]) << " "
      << (1 + i % 3) << "\n";
}

class Station : public summary_bench::SeededStation {
public:
  Station() : SeededStation("/tmp/idoszakbench", WriteSeeds) {}
};

using Year = summary_bench::Bound<Station, TdmIdoszakosPO>;
// On the stations of history the period, day and log summaries share one station.
using History = summary_bench::Bound<summary_bench::SummaryHistory, TdmIdoszakosPO, TdmNapiPO, TdmNapiOSSZ>;

History& TheHistory(int years) { return summary_bench::OfYears<History>(years); }

// The collectors over a month and over the year of the benchmark's station.
const summary_bench::Collectors<TdmIdoszakosPO, summaries::SummaryRowMap> Collect{
    &TdmIdoszakosPO::CollectInvoiceItems, &TdmIdoszakosPO::CollectDefectiveStock};
[[maybe_unused]] const bool kPeriods =
    summary_bench::RegisterPeriods<Year>(Collect, {{"BM_CollectMonth", QDate(2025, 1, 1), QDate(2025, 1, 31)},
                                                   {"BM_CollectYear", QDate(2025, 1, 1), QDate(2025, 12, 31)}});

// The period's used items and their total by one grouped join, and the faulty stock by another.
void RawJoin(benchmark::State& state, const std::string& path, const QDate& first, const QDate& last) {
  summary_bench::Raw used(
      path,
      "SELECT c.CIK_NEV, l.KLST_ERTEK, COUNT(*) FROM \"NOXKNAPLO$SZAMLA_FEJ\" f "
      "JOIN \"NOXKNAPLO$SZAMLA_TETEL\" t ON t.SZF_ID = f.SZF_ID "
      "JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = t.SZE_ID "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID "
      "JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID "
      "WHERE f.SZF_KELT >= ? AND f.SZF_KELT < ? AND f.SZA_ID NOT IN (?, ?) GROUP BY c.CIK_NEV, l.KLST_ERTEK");
  summary_bench::Raw faulty(
      path,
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
    summary_bench::AddUsedRows(used, total, rows);
    faulty.Start().Bind(1, Id(1)).Bind(2, day(first)).Bind(3, day(last));
    for (int s = 0; s < 4; ++s) faulty.Bind(4 + s, Id(std::array<int, 4>{2, 6, 7, 9}[s]));
    while (faulty.Step()) ++rows;
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_RawJoinYear(benchmark::State& state) {
  RawJoin(state, summary_bench::Once<Year>().TheStation().Path(), QDate(2025, 1, 1), QDate(2025, 12, 31));
}
BENCHMARK(BM_RawJoinYear)->Unit(benchmark::kMillisecond);

// March of the last year on the stations of one and of ten years of history.
const QDate kMonthFirst(qeltest::History::kLastYear, 3, 1), kMonthLast(qeltest::History::kLastYear, 3, 31);

// The itemised day summary: the day's receipts and one row per stock link of their items.
void Day(benchmark::State& state, TdmNapiPO& module, const QDate& day) {
  size_t rows = 0;
  for (auto _ : state) {
    TdmNapiPO::HeadTable heads;
    summaries::TextMap numbers;
    TdmNapiPO::RowTable table;
    summaries::SummaryOrder order;
    module.LoadInvoiceHeads(static_cast<int16_t>(day.year()), static_cast<int16_t>(day.month()),
                            static_cast<int16_t>(day.day()), heads, numbers);
    for (const auto& [id, head] : heads) module.LoadInvoiceRows(head, table, order);
    rows = table.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The same rows raw: the day's receipts with every column, their items' columns, each stock link
// with its piece's number and article, and the original a cancelling receipt names; the cross
// joins start from the day's receipts, as the summary does, and the order is sorted, not walked.
void RawDay(benchmark::State& state, const std::string& path, const QDate& day) {
  summary_bench::Raw rows(
      path,
      "SELECT f.*, e.*, l.KEL_ID, l.KLST_ERTEK, k.KEL_EGYAZON, c.CIK_ID, o.SZF_SZAMLASZAM "
      "FROM \"NOXKNAPLO$SZAMLA_FEJ\" f CROSS JOIN \"NOXKNAPLO$SZAMLA_TETEL\" e ON e.SZF_ID = f.SZF_ID "
      "CROSS JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = e.SZE_ID "
      "CROSS JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID CROSS JOIN \"NOXKRAKT$CIKK\" c ON c.CIK_ID = k.CIK_ID "
      "LEFT JOIN \"NOXKNAPLO$SZAMLA_FEJ\" o ON f.SZF_ID_STORIG <> '' AND o.SZF_ID = f.SZF_ID_STORIG "
      "WHERE f.SZF_KELT >= ? AND f.SZF_KELT < ? ORDER BY +f.SZF_SZAMLASZAM, +f.SZF_ID, +e.SZE_ID, +l.KEL_ID");
  if (!rows.Ready(state)) return;
  const double from = summaries::LocalDayStart(day).ToNumber(false);
  const double to = summaries::LocalDayStart(day, 1).ToNumber(false);
  size_t count = 0;
  for (auto _ : state) {
    rows.Start().Bind(1, from).Bind(2, to);
    count = 0;
    while (rows.Step()) ++count;
  }
  state.counters["rows"] = static_cast<double>(count);
}

// The daily log summary of one log: its certificates, each sheet and its receipts.
void Log(benchmark::State& state, TdmNapiOSSZ& module, const std::string& number) {
  size_t rows = 0;
  for (auto _ : state) {
    summaries::SummaryRowMap table;
    summaries::SummaryOrder order;
    module.GatherLogRows(number, table, order);
    rows = table.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The same rows raw: the log by its number, its certificates, each one's first stock link and
// its numbered piece, the receipts it was billed on that are not cancelled, and the original a
// storno names.
void RawLog(benchmark::State& state, const std::string& path, const std::string& number) {
  summary_bench::Raw rows(
      path,
      "SELECT t.TAN_ID, t.TAN_RENDSZAM, k.KEL_EGYAZON, f.SZF_ID, f.SZA_ID, f.SZF_SZAMLASZAM, f.SZF_KELT, "
      "o.SZF_SZAMLASZAM FROM \"NOXKNAPLO$NAPLO\" n JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.NAP_ID = n.NAP_ID "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = (SELECT s.KEL_ID FROM \"NOXKRAKT$TANUS_KESZLEI\" s "
      "WHERE s.TAN_ID = t.TAN_ID ORDER BY s.\"$REC\" LIMIT 1) "
      "LEFT JOIN \"NOXKNAPLO$SZAMLAF_TAN\" a ON a.TAN_ID = t.TAN_ID "
      "LEFT JOIN \"NOXKNAPLO$SZAMLA_FEJ\" f ON f.SZF_ID = a.SZF_ID AND f.SZA_ID <> ?2 "
      "LEFT JOIN \"NOXKNAPLO$SZAMLA_FEJ\" o ON f.SZA_ID = ?3 AND o.SZF_ID = f.SZF_ID_STORIG "
      "WHERE n.NAP_SZAM = ?1 AND k.KEL_EGYAZON <> '0' ORDER BY k.KEL_EGYAZON, f.SZF_ID");
  if (!rows.Ready(state)) return;
  size_t count = 0;
  for (auto _ : state) {
    rows.Start().Bind(1, number).Bind(2, Id(5)).Bind(3, Id(4));
    count = 0;
    while (rows.Step()) ++count;
  }
  state.counters["rows"] = static_cast<double>(count);
}

// A day of March of the last year; the log of its first certificate, and the first log of the
// history (its first day).
const QDate kDay(qeltest::History::kLastYear, 3, 14);

}  // namespace

int main(int argc, char** argv) {
  // Goals are absolute (a month under 1 s, a year under 5 s); the ratio is reported. On the
  // stations of history the month of ten years stays within 1.2x of the month of one.
  const auto month = [](int years) {
    return [years](benchmark::State& state) { Collect(state, TheHistory(years).TheModule(), kMonthFirst, kMonthLast); };
  };
  const auto day = [](int years) {
    return [years](benchmark::State& state) { Day(state, TheHistory(years).TheModule<TdmNapiPO>(), kDay); };
  };
  // The log of the day's first certificate, or the history's first log.
  const auto logNumber = [](int years, bool first) {
    const qeltest::History h(years);
    long long i = 0;
    if (!first) {
      int d = 0;
      while (h.DayNumber(d) < kDay.year() * 10000 + kDay.month() * 100 + kDay.day()) ++d;
      i = h.FirstOfDay(d);
    }
    return "B" + std::to_string(1000000 + i / qeltest::History::kPerLog);
  };
  const auto log = [logNumber](int years, bool first) {
    return [years, number = logNumber(years, first)](benchmark::State& state) {
      Log(state, TheHistory(years).TheModule<TdmNapiOSSZ>(), number);
    };
  };
  const auto rawLog = [logNumber](int years, bool first) {
    return [years, number = logNumber(years, first)](benchmark::State& state) {
      RawLog(state, TheHistory(years).TheStation().Path(), number);
    };
  };
  return summary_bench::Main(
      argc, argv,
      {{"BM_CollectYear", "BM_RawJoinYear", 0},
       {"BM_HistoryMonth10y", "BM_HistoryRawMonth10y", 0},
       {"BM_HistoryMonth10y", "BM_HistoryMonth1y", 1.2},
       {"BM_HistoryDay10y", "BM_HistoryRawDay10y", 0},
       {"BM_HistoryDay10y", "BM_HistoryDay1y", 1.2},
       {"BM_HistoryLogLast10y", "BM_HistoryRawLogLast10y", 0},
       {"BM_HistoryLogFirst10y", "BM_HistoryRawLogFirst10y", 0}},
      {{"BM_HistoryMonth1y", month(1)},
       {"BM_HistoryMonth10y", month(10)},
       {"BM_HistoryRawMonth10y",
        [](benchmark::State& state) { RawJoin(state, TheHistory(10).TheStation().Path(), kMonthFirst, kMonthLast); }},
       {"BM_HistoryDay1y", day(1)},
       {"BM_HistoryDay10y", day(10)},
       {"BM_HistoryRawDay10y",
        [](benchmark::State& state) { RawDay(state, TheHistory(10).TheStation().Path(), kDay); }},
       {"BM_HistoryLogLast10y", log(10, false)},
       {"BM_HistoryRawLogLast10y", rawLog(10, false)},
       {"BM_HistoryLogFirst10y", log(10, true)},
       {"BM_HistoryRawLogFirst10y", rawLog(10, true)}});
}
