// Speed of the payer-type breakdown's selection ("Leválogatás") over 100 000 invoice headers,
// with the please-wait window and the message loop running after every header, against one
// grouped count over the same period straight on the station's SQLite file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "SummaryBench.h"
#include "TfraBefizetoBontas.h"
#include "Vcl/DateEdit.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"
#include "dm_BefizetoBontas.h"

namespace {

using summary_bench::Id;
using summary_bench::Number;

const int kHeaders = qeltest::Sized(100000, 1000);

TDateTime Date(int y, int m, int d) {
  TDateTime t;
  TryEncodeDateTime(y, m, d, 0, 0, 0, 0, t);
  return t;
}

// A station with five payer types and 100 000 headers ten minutes apart from 2025-01-01 (UTC),
// nine in ten of them ordinary; logged in, the shared module bound, the two databases open.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/befizbench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY, SUMMARY_BENCH_CREATE_TOOL) {
    const std::string alap = Dir() + "/alap.seed", naplo = Dir() + "/naplo.seed";
    {
      std::ofstream a(alap), n(naplo);
      a << "database NOXKALAP\ntable UGYFBEFIZTIP UBFT_ID UBFT_NEV UBFT_AKTIV\n";
      for (int t = 1; t <= 5; ++t) a << "row " << Id(t) << " Tipus" << t << " 1\n";
      n << "database NOXKNAPLO\ntable SZAMLA_FEJ SZF_ID SZA_ID SZF_KELT UBFT_ID\n";
      const time_t start = 1735689600;  // 2025-01-01 00:00:00 UTC
      for (int i = 0; i < kHeaders; ++i)
        n << "row " << Id(100000 + i) << " " << Id(i % 10 == 9 ? 5 : 2) << " " << Number(start + 600 * i) << " "
          << Id(1 + i % 5) << "\n";
    }
    Seed({alap, naplo});
  }
};

// A station logged in with the shared module on the connection alone and the two databases open.
template <class S>
class Opened {
public:
  template <class... Args>
  explicit Opened(Args&&... args) : station_(std::forward<Args>(args)...), session_(station_, false) {
    session_.Open({{"NOXKALAP", 21}, {"NOXKNAPLO", 22}});
  }
  TdmShared* Shared() { return &session_.Shared(); }
  std::string Path() const { return station_.Path(); }

private:
  S station_;
  summary_bench::Session session_;
};

Opened<Station>& TheStation() {
  static Opened<Station> station;
  return station;
}
Opened<summary_bench::SummaryHistory>& TheHistory(int years) {
  return summary_bench::OfYears<Opened<summary_bench::SummaryHistory>>(years);
}

// The page's selection over a period (local days).
void Select(benchmark::State& state, TdmShared* shared, TDateTime first, TDateTime last) {
  TdmBefizetoBontas module(shared);
  TfraBefizetoBontas frame(nullptr, &module);
  module.Init(true);
  module.Init(false);
  frame.dtmBegin->SetDate(first);
  frame.dtmEnd->SetDate(last);
  for (auto _ : state) module.aSelectExecute();
  int counted = 0;
  for (int row = 1; row < frame.sgResult->RowCount(); ++row) counted += std::stoi(frame.sgResult->Cells(1, row));
  state.counters["counted"] = counted;
}
// The year 2025: about 52 500 of the headers are in it.
void BM_Select(benchmark::State& state) { Select(state, TheStation().Shared(), Date(2025, 1, 1), Date(2025, 12, 31)); }
BENCHMARK(BM_Select)->Unit(benchmark::kMillisecond);
// January 2025, the table's first month: the cost follows the period, not the table.
void BM_SelectMonth(benchmark::State& state) {
  Select(state, TheStation().Shared(), Date(2025, 1, 1), Date(2025, 1, 31));
}
BENCHMARK(BM_SelectMonth)->Unit(benchmark::kMillisecond);

// The same counts by one grouped query on the file.
void RawGroupBy(benchmark::State& state, const std::string& path, TDateTime first, TDateTime last,
                const std::string& ordinary) {
  summary_bench::Raw count(path,
                           "SELECT UBFT_ID, COUNT(*) FROM \"NOXKNAPLO$SZAMLA_FEJ\" "
                           "WHERE SZF_KELT >= ? AND SZF_KELT < ? AND SZA_ID = ? GROUP BY UBFT_ID");
  if (!count.Ready(state)) return;
  const double start = TdmBefizetoBontas::DayStartNumber(first);
  const double end = TdmBefizetoBontas::DayStartNumber(last, 1);
  int counted = 0;
  for (auto _ : state) {
    count.Start().Bind(1, start).Bind(2, end).Bind(3, ordinary);
    counted = 0;
    while (count.Step()) counted += sqlite3_column_int(count.Row(), 1);
  }
  state.counters["counted"] = counted;
}
void BM_RawGroupBy(benchmark::State& state) {
  RawGroupBy(state, TheStation().Path(), Date(2025, 1, 1), Date(2025, 12, 31), Id(2));
}
BENCHMARK(BM_RawGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // On the stations of history: March of the last year, and the same counts raw; the month of ten
  // years within 1.2x of the month of one.
  const TDateTime first = Date(qeltest::History::kLastYear, 3, 1), last = Date(qeltest::History::kLastYear, 3, 31);
  const auto month = [=](int years) {
    return [=](benchmark::State& state) { Select(state, TheHistory(years).Shared(), first, last); };
  };
  return summary_bench::Main(argc, argv,
                             {{"BM_Select", "BM_RawGroupBy", 0},
                              {"BM_SelectHistoryMonth10y", "BM_RawHistoryMonth10y", 0},
                              {"BM_SelectHistoryMonth10y", "BM_SelectHistoryMonth1y", 1.2}},
                             {{"BM_SelectHistoryMonth1y", month(1)},
                              {"BM_SelectHistoryMonth10y", month(10)},
                              {"BM_RawHistoryMonth10y", [=](benchmark::State& state) {
                                 RawGroupBy(state, TheHistory(10).Path(), first, last, Id(2));
                               }}});
}
