// Speed of filling the settlement list under filter 1 on a year of data (60 unsettled logs, 3 000
// certificates with their sheet and plaque linked in stock) against one SQL query answering the
// same straight on the station's SQLite file. The page refills the list on every opening.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "Dm_elszamolas.h"
#include "Fra_elszamolas.h"
#include "QelCliStl/FncLoader.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"

namespace {

constexpr int kLogs = 60;
constexpr int kPerLog = 50;

std::string Id(int n) { return qeltest::BenchId(n); }

// A station made by the creation tool, seeded with the logs (every sixth one with a sheet still
// in store 4, so filter 1 drops it), logged in, the log and stock databases open.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/settlebench", FncLoader::kLibraryVariable, SETTLE_BENCH_LIBRARY, SETTLE_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo), r(rakt);
      n << "database NOXKNAPLO\ntable NAPLO NAP_ID NAT_ID NAA_ID NAP_SZAM\n";
      for (int log = 0; log < kLogs; ++log)
        n << "row " << Id(100 + log) << " " << Id(1) << " " << Id(1) << " B2026/" << 1000 + log << "\n";
      n << "table TANUSITVANY TAN_ID NAP_ID\n";
      r << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < kLogs * kPerLog; ++i) {
        const int log = i / kPerLog;
        const bool onHand = log % 6 == 0 && i % kPerLog == kPerLog - 1;
        n << "row " << Id(10000 + i) << " " << Id(100 + log) << "\n";
        r << "row " << Id(20000 + i) << " " << Id(1) << " " << Id(onHand ? 4 : 5) << " IG-" << i << " 1\n";
        r << "row " << Id(30000 + i) << " " << Id(3) << " " << Id(5) << " 0 1\n";
      }
      r << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int i = 0; i < kLogs * kPerLog; ++i) {
        r << "row " << Id(20000 + i) << " " << Id(10000 + i) << "\n";
        r << "row " << Id(30000 + i) << " " << Id(10000 + i) << "\n";
      }
    }
    Seed({naplo, rakt});
    connection_ = qeltest::LoggedInConnection(*this);
  }

  int32_t Connection() const { return connection_; }

private:
  int32_t connection_ = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

constexpr int kKept = kLogs - kLogs / 6;

// The page's own fill: the unsettled logs, their certificates, links and descriptors.
void BM_FillSettlementList(benchmark::State& state) {
  Station& station = TheStation();
  TdmShared shared;
  shared.SetConnection(station.Connection());
  for (int db : {22, 23})
    if (shared.GetDbHandler()->OpenDb(db) != 0) state.SkipWithError("open");
  TdmElszamolas module(&shared, nullptr);
  TfraElszamolas frame(nullptr, &shared, &module);
  frame.cbFilter->AddItem(TfraElszamolas::kFilterAll);
  frame.cbFilter->AddItem(TfraElszamolas::kFilterUsed);
  frame.cbFilter->SetItemIndex(1);
  for (auto _ : state) {
    frame.cbFilterChange();
    if (frame.lvNaploList->ItemCount() != kKept) state.SkipWithError("wrong number of logs");
  }
  state.counters["logs"] = frame.lvNaploList->ItemCount();
}
BENCHMARK(BM_FillSettlementList)->Unit(benchmark::kMillisecond);

// One query: the unsettled logs with certificates none of whose first sheet on hand (in link
// order) lies in store 4.
void BM_OneQuery(benchmark::State& state) {
  Station& station = TheStation();
  qeltest::RawQuery query(
      station.Path(),
      "WITH firsts AS ("
      "  SELECT t.NAP_ID COLLATE BINARY AS NAP_ID, s.RAK_ID COLLATE BINARY AS RAK_ID, MIN(l.rowid) "
      "  FROM \"NOXKNAPLO$TANUSITVANY\" t "
      "  JOIN \"NOXKRAKT$TANUS_KESZLEI\" l ON l.TAN_ID = t.TAN_ID COLLATE BINARY "
      "  JOIN \"NOXKRAKT$KESZLET_LEIRO\" s ON s.KEL_ID = l.KEL_ID COLLATE BINARY AND s.KEL_MENNYI > 0 "
      "  GROUP BY t.TAN_ID COLLATE BINARY) "
      "SELECT n.NAP_SZAM FROM \"NOXKNAPLO$NAPLO\" n WHERE n.NAA_ID = ?1 COLLATE BINARY "
      "AND EXISTS (SELECT 1 FROM \"NOXKNAPLO$TANUSITVANY\" t WHERE t.NAP_ID = n.NAP_ID COLLATE BINARY) "
      "AND NOT EXISTS (SELECT 1 FROM firsts f WHERE f.NAP_ID = n.NAP_ID COLLATE BINARY AND f.RAK_ID = ?2 COLLATE BINARY) "
      "ORDER BY n.NAP_SZAM COLLATE BINARY");
  if (!qeltest::Ready(state, query)) return;
  const std::string open = Id(1), store = Id(4);
  std::vector<std::string> logs;
  for (auto _ : state) {
    logs.clear();
    query.Run({open.c_str(), store.c_str()}, [&logs](sqlite3_stmt* row) {
      logs.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    });
    if (static_cast<int>(logs.size()) != kKept) state.SkipWithError("wrong number of logs");
  }
  state.counters["logs"] = static_cast<double>(logs.size());
}
BENCHMARK(BM_OneQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qeltest::BenchMain(argc, argv, {{"BM_FillSettlementList", "BM_OneQuery", 0}});
}
