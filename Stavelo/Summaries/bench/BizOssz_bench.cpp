// Speed and memory of the receipt summary's period query: one month of the closed logs over one
// and over five years of a busy station's history (15 000 certificates a year in logs of 50, each
// billed on its own receipt with one piece, one in 25 a replacement), against one join straight on
// the station's SQLite file that yields the same receipts, in the same order, with what decides
// their kinds and checks the count and the total. The query starts from the month's receipts
// through their issue key and loads only the logs they belong to, so a month costs about the same
// whatever the history holds; the five-year month is also set against the one-year month.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QDateTime>

#include "SummaryBench.h"
#include "SummaryKit.h"
#include "rdm_BizOssz.h"

namespace {

const int kPerYear = qeltest::Sized(15000, 150);
constexpr int kPerLog = 50;
constexpr int kLastYear = 2025;
// The month asked: March of the last year.
const QDate kFirst(kLastYear, 3, 1);
const QDate kLast(kLastYear, 3, 31);

using summary_bench::Id;

// The stored UTC number yyyymmddhhmmss of a moment.
std::string Stamp(const QDateTime& at) { return at.toUTC().toString("yyyyMMddHHmmss").toStdString(); }

class Station : public qeltest::BenchStation {
public:
  explicit Station(int years)
      : BenchStation("/tmp/bizosszbench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY,
                     SUMMARY_BENCH_CREATE_TOOL) {
    const int count = years * kPerYear;
    const int logs = count / kPerLog;
    // Receipts spread evenly over the years up to the end of the last one, 08:00 to 18:00.
    const QDateTime start(QDate(kLastYear - years + 1, 1, 1), QTime(8, 0));
    const qint64 span = start.secsTo(QDateTime(QDate(kLastYear + 1, 1, 1), QTime(8, 0)));
    const std::string alap = Dir() + "/alap.seed", naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream a(alap), n(naplo), r(rakt);
      a << "database NOXKALAP\ntable PARTNER PAR_ID PAT_ID PAR_NEV PAR_AZONOSITO\n";
      a << "row " << Id(1) << " " << Id(2) << " Allomas F02\nrow " << Id(2) << " " << Id(1) << " Telephely T01\n";
      n << "database NOXKNAPLO\ntable NAPLO NAP_ID NAA_ID NAP_SZAM\n";
      // The last two logs are still open.
      for (int l = 0; l < logs; ++l)
        n << "row " << Id(10000 + l) << " " << Id(l >= logs - 2 ? 1 : 2) << " B" << (100000 + l) << "\n";
      n << "table TANUSITVANY TAN_ID NAP_ID MIN_ID\n";
      for (int i = 0; i < count; ++i)
        n << "row " << Id(300000 + i) << " " << Id(10000 + i / kPerLog) << " " << Id(i % 40 == 7 ? 3 : 1) << "\n";
      n << "table POTLAS_TANUS POT_ID TAN_ID\n";
      for (int i = 0; i < count; i += 25) n << "row " << Id(1 + (i / 25) % 2) << " " << Id(300000 + i) << "\n";
      n << "table SZAMLAF_TAN SZF_ID TAN_ID\n";
      for (int i = 0; i < count; ++i) n << "row " << Id(100000 + i) << " " << Id(300000 + i) << "\n";
      n << "table SZAMLA_FEJ SZF_ID SZF_SZAMLASZAM SZF_KELT SZF_NETTO SZF_ID_STORIG\n";
      for (int i = 0; i < count; ++i) {
        QDateTime at = start.addSecs(span * i / count);
        at.setTime(QTime(8 + i % 10, (i * 7) % 60));
        n << "row " << Id(100000 + i) << " \"B D0001T0001" << (10000000 + i) << "\" " << Stamp(at) << " "
          << (3000 + 500 * (i % 3)) << " \"\"\n";
      }
      n << "table SZAMLA_TETEL SZE_ID SZF_ID\n";
      for (int i = 0; i < count; ++i) n << "row " << Id(200000 + i) << " " << Id(100000 + i) << "\n";
      // Failed tests sell nothing.
      n << "table KESZLEI_SZAMLATET KEL_ID SZE_ID KLST_ERTEK\n";
      r << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < count; ++i) {
        if (i % 40 == 7) continue;
        n << "row " << Id(400000 + i) << " " << Id(200000 + i) << " 3000\n";
        r << "row " << Id(400000 + i) << " " << Id(1) << " " << Id(5) << " S" << (1000000 + i) << " 1\n";
      }
    }
    Seed({alap, naplo, rakt});
  }
};

// A station logged in with the three databases' table spaces open.
template <class S>
class Opened {
public:
  explicit Opened(int years) : station_(years), session_(station_) {
    session_.Open({{"NOXKALAP", 21}, {"NOXKNAPLO", 22}, {"NOXKRAKT", 23}});
  }
  DbDescMap& Map() { return session_.Shared().GetDbDescMap(); }
  std::string Path() const { return station_.Path(); }

private:
  S station_;
  summary_bench::Session session_;
};

Opened<Station>& TheStation(int years) { return summary_bench::OfYears<Opened<Station>>(years); }
Opened<summary_bench::SummaryHistory>& TheHistory(int years) {
  return summary_bench::OfYears<Opened<summary_bench::SummaryHistory>>(years);
}

qelDate::QelDate Day(const QDate& d) {
  return qelDate::QelDate(static_cast<short>(d.year()), static_cast<short>(d.month()), static_cast<short>(d.day()));
}

// The engine's month of closed logs, as the page runs it without the preview: the items, their
// total and the heap the engine held at its largest (the view's cache with the head).
void Month(benchmark::State& state, DbDescMap& map) {
  size_t items = 0;
  double total = 0;
  double heldMb = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto engine = std::make_unique<RdmBizOssz>(&map);
    BizOsszHead head;
    if (!engine->LoadType(Day(kFirst), Day(kLast), 1, head)) state.SkipWithError("nothing gathered");
    const size_t held = mallinfo2().uordblks;
    heldMb = std::max(heldMb, static_cast<double>(held - std::min(held, before)) / (1024.0 * 1024.0));
    items = head.Items.size();
    total = head.Osszesen;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["items"] = static_cast<double>(items);
  state.counters["total"] = total;
  state.counters["held_MB"] = heldMb;
  state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
void BM_ReceiptsMonthOf1Year(benchmark::State& state) { Month(state, TheStation(1).Map()); }
BENCHMARK(BM_ReceiptsMonthOf1Year)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
void BM_ReceiptsMonthOf5Years(benchmark::State& state) { Month(state, TheStation(5).Map()); }
BENCHMARK(BM_ReceiptsMonthOf5Years)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

// The same receipts by one join driven like the engine from the month's receipts through their
// issue key: their certificate links, certificates and closed logs, the original a cancelling
// receipt names, the replacement, the first-registration flag, the qualification and the last
// piece's number that decide the kind, in the order the engine walks the logs, each receipt once
// under the first certificate met, walked into the same items, count and total.
void RawJoinMonth(benchmark::State& state, const std::string& path) {
  // The texts' collation registered, so the join runs on the station's indexes; the cross joins
  // keep the month's receipts first, as the engine starts.
  summary_bench::Raw query(
      path,
      "SELECT f.SZF_SZAMLASZAM, f.SZF_NETTO, f.SZF_KELT, p.POT_ID, t.TAN_ELSOFORG, t.MIN_ID, "
      "(SELECT MAX(k.KEL_EGYAZON) FROM \"NOXKNAPLO$SZAMLA_TETEL\" e "
      " JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = e.SZE_ID "
      " JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID "
      " WHERE e.SZF_ID = f.SZF_ID), f.SZF_ID, o.SZF_SZAMLASZAM "
      "FROM \"NOXKNAPLO$SZAMLA_FEJ\" f "
      "CROSS JOIN \"NOXKNAPLO$SZAMLAF_TAN\" a ON a.SZF_ID = f.SZF_ID "
      "CROSS JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.TAN_ID = a.TAN_ID "
      "CROSS JOIN \"NOXKNAPLO$NAPLO\" n ON n.NAP_ID = t.NAP_ID "
      "LEFT JOIN \"NOXKNAPLO$POTLAS_TANUS\" p ON p.TAN_ID = t.TAN_ID "
      "LEFT JOIN \"NOXKNAPLO$SZAMLA_FEJ\" o ON f.SZF_ID_STORIG <> '' AND o.SZF_ID = f.SZF_ID_STORIG "
      "WHERE f.SZF_KELT >= ?2 AND f.SZF_KELT < ?3 AND n.NAA_ID = ?1 "
      "ORDER BY n.\"$REC\", t.\"$REC\", a.\"$REC\"");
  if (!query.Ready(state)) return;
  const double from = summaries::LocalDayStart(kFirst).ToNumber(false);
  const double to = summaries::LocalDayStart(kLast, 1).ToNumber(false);
  const std::string closed = Id(2);
  size_t items = 0;
  double total = 0;
  for (auto _ : state) {
    std::vector<BizOsszItem> rows;
    std::map<TanTip, double> kinds;
    std::set<std::string> met;
    total = 0;
    query.Start().Bind(1, closed).Bind(2, from).Bind(3, to);
    while (query.Step()) {
      sqlite3_stmt* s = query.Row();
      if (!met.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 7))).second) continue;
      BizOsszItem item;
      item.SzamlaSzam = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      item.Netto = sqlite3_column_double(s, 1);
      // A cancelling receipt counts against the original it names.
      if (sqlite3_column_type(s, 8) != SQLITE_NULL) {
        item.StornoSzamlaSzam = reinterpret_cast<const char*>(sqlite3_column_text(s, 8));
        item.Netto = -item.Netto;
      }
      item.Kelt.FromNumber(sqlite3_column_double(s, 2));
      const std::string pot =
          sqlite3_column_type(s, 3) == SQLITE_NULL ? "" : reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
      const bool sold = sqlite3_column_type(s, 6) != SQLITE_NULL;
      if (pot == Id(1))
        item.Tip = ttIglapPotlas;
      else if (pot == Id(2))
        item.Tip = ttPlakettPotlas;
      else if (sold)
        item.Tip = sqlite3_column_int(s, 4) == 1 ? ttElsoForg : ttKiadas;
      else
        item.Tip = reinterpret_cast<const char*>(sqlite3_column_text(s, 5)) == Id(3) ? ttSikertelen : ttCsakMeres;
      item.EgyAzon =
          sold ? reinterpret_cast<const char*>(sqlite3_column_text(s, 6)) : RdmBizOssz::GetTanTipText(item.Tip);
      kinds[item.Tip] += item.Netto;
      total += item.Netto;
      rows.push_back(std::move(item));
    }
    std::stable_sort(rows.begin(), rows.end(), BizOsszItemLess);
    items = rows.size();
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["total"] = total;
}
void BM_RawJoinMonthOf1Year(benchmark::State& state) { RawJoinMonth(state, TheStation(1).Path()); }
BENCHMARK(BM_RawJoinMonthOf1Year)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
void BM_RawJoinMonthOf5Years(benchmark::State& state) { RawJoinMonth(state, TheStation(5).Path()); }
BENCHMARK(BM_RawJoinMonthOf5Years)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

}  // namespace

int main(int argc, char** argv) {
  // A month under 1 s whatever the history; the five-year month within 1.2x of the one-year
  // month, and so the ten-year month on the stations of history. The items and total counters of
  // the engine and the join agree.
  const auto month = [](int years) {
    return [years](benchmark::State& state) { Month(state, TheHistory(years).Map()); };
  };
  const auto raw = [](int years) {
    return [years](benchmark::State& state) { RawJoinMonth(state, TheHistory(years).Path()); };
  };
  return summary_bench::Main(argc, argv,
                             {{"BM_ReceiptsMonthOf1Year", "BM_RawJoinMonthOf1Year", 0},
                              {"BM_ReceiptsMonthOf5Years", "BM_RawJoinMonthOf5Years", 0},
                              {"BM_ReceiptsMonthOf5Years", "BM_ReceiptsMonthOf1Year", 1.2},
                              {"BM_ReceiptsHistoryMonth1y", "BM_RawHistoryMonth1y", 0},
                              {"BM_ReceiptsHistoryMonth10y", "BM_RawHistoryMonth10y", 0},
                              {"BM_ReceiptsHistoryMonth10y", "BM_ReceiptsHistoryMonth1y", 1.2}},
                             {{"BM_ReceiptsHistoryMonth1y", month(1)},
                              {"BM_RawHistoryMonth1y", raw(1)},
                              {"BM_ReceiptsHistoryMonth10y", month(10)},
                              {"BM_RawHistoryMonth10y", raw(10)}});
}
