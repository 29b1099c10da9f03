// Speed of the clerks' report of spoiled forms over five years of a busy station (75 000
// certificates of 40 clerks, 2 000 spoiled forms on 1 000 movement items of the spoiled store, and
// plaques spoiled beside them), against one grouped join straight on the station's SQLite file,
// which also checks the issue and form counts. The event pumping the run does once per row is
// measured on its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <QDate>
#include <QDateTime>

#include "BenchOnce.h"
#include "DbHandler/DbHandler.h"
#include "SummaryBench.h"
#include "SummaryRows.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "dm_UgyiRont.h"

namespace {

const int kCertificates = qeltest::Sized(75000, 750);
const int kFormItems = qeltest::Sized(1000, 10);  // two forms each
constexpr int kClerks = 40;

using summary_bench::Id;

std::string Clerk(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "U%02d", n);
  return text;
}

// The run's server clock: 18 December 2026, 10:00 local (read once the zone is set).
int FixedClock(int32_t, uint32_t* seconds) {
  static const auto now = static_cast<uint32_t>(QDateTime(QDate(2026, 12, 18), QTime(10, 0)).toSecsSinceEpoch());
  *seconds = now;
  return 0;
}

// Certificate i's issue day: five years up to the run's day, evenly.
int IssueDay(int i) {
  const QDate day = QDate(2022, 1, 1).addDays(static_cast<qint64>(i) * 1812 / kCertificates);
  return day.year() * 10000 + day.month() * 100 + day.day();
}

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/ugyirontbench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY,
                     SUMMARY_BENCH_CREATE_TOOL) {
    const std::string alap = Dir() + "/alap.seed", naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream a(alap), n(naplo), r(rakt);
      a << "database NOXKALAP\ntable DOLGOZO DOL_ID DGT_ID DOL_NEV DOL_AZONOSITO\n";
      for (int c = 0; c < kClerks; ++c)
        a << "row " << Id(100 + c) << " " << Id(2) << " Clerk" << c << " " << Clerk(c) << "\n";
      for (int c = 0; c < 5; ++c) a << "row " << Id(200 + c) << " " << Id(1) << " Issuer" << c << " T" << c << "\n";
      n << "database NOXKNAPLO\ntable TANUSITVANY TAN_ID TAN_KIALLITAS TAN_UGYINTEZO\n";
      for (int i = 0; i < kCertificates; ++i)
        n << "row " << Id(300000 + i) << " " << IssueDay(i) << " " << Clerk(i % kClerks) << "\n";
      // Each form's stock item belongs to a certificate spread over the five years; a plaque of
      // a movement item of its own spoiled beside every tenth item.
      r << "database NOXKRAKT\ntable MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\n";
      for (int m = 0; m < kFormItems; ++m) {
        r << "row " << Id(600000 + m) << " " << Id(1) << " " << Id(1 + m % 2) << " " << Id(7) << " 2\n";
        if (m % 10 == 0) r << "row " << Id(650000 + m) << " " << Id(1) << " " << Id(3) << " " << Id(7) << " 1\n";
      }
      r << "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int k = 0; k < 2 * kFormItems; ++k)
        r << "row " << Id(400000 + k) << " " << Id(1) << " " << Id(7) << " S" << k << " 1\n";
      r << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int k = 0; k < 2 * kFormItems; ++k)
        r << "row " << Id(400000 + k) << " " << Id(300000 + (k * 37) % kCertificates) << "\n";
      r << "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\n";
      for (int k = 0; k < 2 * kFormItems; ++k)
        r << "row " << Id(700000 + k) << " " << Id(600000 + k / 2) << " " << Id(400000 + k) << " 1\n";
    }
    Seed({alap, naplo, rakt});
    // Set before the session is made: the report reads the run's day from the server.
    DbHandler::SetServerClock(FixedClock);
  }
  ~Station() { DbHandler::SetServerClock(nullptr); }
};

// The report's module bound to the station, logged in as after the login.
using Bound = summary_bench::Bound<Station, TdmUgyiRont>;

Bound& TheBound() { return qeltest::Once<Bound>(); }

struct Counts {
  int64_t issues = 0;
  int64_t forms = 0;
  int64_t rows = 0;
};

Counts ModuleCounts(const summaries::SummaryRowMap& rows) {
  Counts counts;
  for (const auto& [key, row] : rows) {
    counts.issues += summaries::IntValue(row.Cell("KIADASOK"));
    counts.forms += summaries::IntValue(row.Cell("RONTASOK"));
    ++counts.rows;
  }
  return counts;
}

void BM_ClerksReport(benchmark::State& state) {
  TdmUgyiRont& module = TheBound().TheModule();
  Counts counts;
  for (auto _ : state) {
    module.GatherRows();
    counts = ModuleCounts(module.m_Rows);
  }
  state.counters["issues"] = static_cast<double>(counts.issues);
  state.counters["forms"] = static_cast<double>(counts.forms);
  state.counters["rows"] = static_cast<double>(counts.rows);
}
BENCHMARK(BM_ClerksReport)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

// The pumping of one run alone: once per employee, per certificate and per movement item of the
// spoiled store.
void BM_ClerksReportPumping(benchmark::State& state) {
  TheBound();
  const int calls = kClerks + 5 + kCertificates + kFormItems + kFormItems / 10 + 3;
  for (auto _ : state)
    for (int i = 0; i < calls; ++i) vcl::Application::ProcessMessages();
  state.counters["calls"] = calls;
}
BENCHMARK(BM_ClerksReportPumping)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

// One statement: the clerks, their issues of the period and the spoiled forms of those issues,
// grouped by clerk; the sums must equal the module's.
void BM_ClerksRawJoin(benchmark::State& state) {
  Bound& bound = TheBound();
  bound.TheModule().GatherRows();
  const Counts expected = ModuleCounts(bound.TheModule().m_Rows);
  summary_bench::Raw query(
      bound.TheStation().Path(),
      "WITH c AS (SELECT DISTINCT DOL_AZONOSITO COLLATE BINARY AS id FROM \"NOXKALAP$DOLGOZO\" "
      "WHERE DGT_ID = ?3 COLLATE BINARY), "
      "i AS (SELECT TAN_UGYINTEZO COLLATE BINARY AS id, COUNT(*) AS n FROM \"NOXKNAPLO$TANUSITVANY\" "
      "WHERE TAN_KIALLITAS BETWEEN ?1 AND ?2 AND TAN_UGYINTEZO COLLATE BINARY <> '' GROUP BY TAN_UGYINTEZO COLLATE BINARY), "
      "f AS (SELECT t.TAN_UGYINTEZO COLLATE BINARY AS id, COUNT(*) AS n FROM \"NOXKRAKT$MOZGAS_TETEL\" m "
      "JOIN \"NOXKRAKT$MOZGTET_KESZLEI\" l ON l.MZT_ID = m.MZT_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$TANUS_KESZLEI\" s ON s.KEL_ID = k.KEL_ID COLLATE BINARY "
      "JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.TAN_ID = s.TAN_ID COLLATE BINARY "
      "WHERE m.RAK_ID = ?4 COLLATE BINARY AND m.CIK_ID COLLATE BINARY IN (?5, ?6) "
      "AND t.TAN_KIALLITAS BETWEEN ?1 AND ?2 GROUP BY t.TAN_UGYINTEZO COLLATE BINARY) "
      "SELECT c.id, COALESCE(i.n, 0), COALESCE(f.n, 0) FROM c LEFT JOIN i ON i.id = c.id "
      "LEFT JOIN f ON f.id = c.id");
  if (!query.Ready(state)) return;
  Counts counts;
  for (auto _ : state) {
    counts = Counts{};
    query.Start().Bind(1, 20260618LL).Bind(2, 20261218LL).Bind(3, Id(2)).Bind(4, Id(7)).Bind(5, Id(1)).Bind(6, Id(2));
    while (query.Step()) {
      counts.issues += sqlite3_column_int64(query.Row(), 1);
      counts.forms += sqlite3_column_int64(query.Row(), 2);
      ++counts.rows;
    }
  }
  if (counts.issues != expected.issues || counts.forms != expected.forms || counts.rows != expected.rows)
    state.SkipWithError("the join's counts differ from the report's");
  state.counters["issues"] = static_cast<double>(counts.issues);
  state.counters["forms"] = static_cast<double>(counts.forms);
  state.counters["rows"] = static_cast<double>(counts.rows);
}
BENCHMARK(BM_ClerksRawJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));

}  // namespace

int main(int argc, char** argv) {
  vcl::MessageBoxService::Instance().SetTestMode(true);
  // The goal is absolute (a run under 3 s); the ratio against the join is reported.
  return summary_bench::Main(
      argc, argv, {{"BM_ClerksReport", "BM_ClerksRawJoin", 0}, {"BM_ClerksReportPumping", "BM_ClerksReport", 0}});
}
