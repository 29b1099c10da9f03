// Speed of the print centre's typed searches over 200 000 logs and 200 000 vouchers (each with an
// item, a stock link and its stock piece): the log-number search and the voucher-number search
// for a two-character text, the voucher search for one character, and the raw SQLite range reads
// "WHERE key >= ? ORDER BY key" over the same rows for comparison, and the voucher search's whole
// work (each voucher's sheet through its items and links) as one raw statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchStation.h"
#include "HistoryBench.h"
#include "SqliteStation.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "QelCliStl/FncLoader.h"
#include "TdmShared.h"
#include "dm_PrintMain.h"

namespace {

const int kRows = qeltest::Sized(200000, 2000);
constexpr const char* kTwoChars = "E0";

std::string Id(int n) { return qeltest::BenchId(n); }

// A number of ten letters' worth of series: "A000000000" ... "J000199999".
std::string Number(int i) {
  std::string digits = std::to_string(i);
  return std::string(1, static_cast<char>('A' + i % 10)) + std::string(9 - digits.size(), '0') + digits;
}

// Logs in on a station and binds the shared data module's handler to the connection.
class Session {
public:
  explicit Session(const qeltest::BenchStation& station) : connection_(qeltest::LoggedInConnection(station)) {
    shared_ = std::make_unique<TdmShared>();
    shared_->SetConnection(connection_);
    if (shared_->OpenDatabases() != 0) throw std::runtime_error("open");
  }
  TdmShared& Shared() { return *shared_; }

private:
  int32_t connection_ = 0;
  std::unique_ptr<TdmShared> shared_;
};

// A station made by the creation tool, filled from seed files written here, logged in, with the
// shared data module's handler on the connection.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/centrebench", FncLoader::kLibraryVariable, CENTRE_BENCH_LIBRARY, CENTRE_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo), r(rakt);
      n << "database NOXKNAPLO\ntable NAPLO NAP_ID NAT_ID NAA_ID NAP_SZAM\n";
      for (int i = 0; i < kRows; ++i)
        n << "row " << Id(i + 1) << " " << Id(1) << " " << Id(1) << " " << Number(i) << "\n";
      n << "table SZAMLA_FEJ SZF_ID SZF_KELT SZF_SZAMLASZAM\n";
      for (int i = 0; i < kRows; ++i) n << "row " << Id(i + 1) << " 20260110123456 " << Number(i) << "\n";
      n << "table SZAMLA_TETEL SZE_ID SZF_ID\n";
      for (int i = 0; i < kRows; ++i) n << "row " << Id(i + 1) << " " << Id(i + 1) << "\n";
      n << "table KESZLEI_SZAMLATET KEL_ID SZE_ID\n";
      for (int i = 0; i < kRows; ++i) n << "row " << Id(i + 1) << " " << Id(i + 1) << "\n";
      r << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < kRows; ++i) r << "row " << Id(i + 1) << " " << Id(1) << " " << Id(5) << " IG" << i << " 1\n";
    }
    Seed({naplo, rakt});
    session_ = std::make_unique<Session>(*this);
  }
  ~Station() { session_.reset(); }

  TdmShared& Shared() { return session_->Shared(); }

private:
  std::unique_ptr<Session> session_;
};

// The station of ten years of history (HistoryStation.h), logged in.
class History : public qeltest::HistoryStation {
public:
  History()
      : HistoryStation(10, "/tmp/centrehistory", FncLoader::kLibraryVariable, CENTRE_BENCH_LIBRARY,
                       CENTRE_BENCH_CREATE_TOOL),
        session_(*this) {}
  TdmShared& Shared() { return session_.Shared(); }

private:
  Session session_;
};

History& TheHistory() { return qeltest::Once<History>(); }

Station& TheStation() { return qeltest::Once<Station>(); }

void LogSearch(benchmark::State& state, TdmShared& shared, const char* text) {
  TdmPrintMain module(&shared);
  module.SetCurrentLogList(TdmPrintMain::LogList::Naplok);
  for (auto _ : state)
    if (module.SearchLogs(text) != 0) state.SkipWithError("search failed");
  state.counters["listed"] = static_cast<double>(module.LogRows(TdmPrintMain::LogList::Naplok).size());
}
void BM_LogSearch(benchmark::State& state) { LogSearch(state, TheStation().Shared(), kTwoChars); }
BENCHMARK(BM_LogSearch)->Unit(benchmark::kMillisecond);

void VoucherSearch(benchmark::State& state, TdmShared& shared, const char* text) {
  TdmPrintMain module(&shared);
  for (auto _ : state)
    if (module.ListVouchersByNumber(text) != 0) state.SkipWithError("search failed");
  state.counters["listed"] = static_cast<double>(module.Vouchers().size());
}
void BM_VoucherSearch(benchmark::State& state) { VoucherSearch(state, TheStation().Shared(), kTwoChars); }
BENCHMARK(BM_VoucherSearch)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
void BM_VoucherSearchOneChar(benchmark::State& state) { VoucherSearch(state, TheStation().Shared(), "A"); }
BENCHMARK(BM_VoucherSearchOneChar)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(1));

// The same range straight on the SQLite file: every row from the text on, in key order.
void RawRange(benchmark::State& state, const char* table, const char* key) {
  const std::string sql = std::string("SELECT * FROM \"") + table + "\" WHERE " + key +
                          " >= ? COLLATE BINARY ORDER BY " + key + " COLLATE BINARY";
  qeltest::RawQuery query(TheStation().Path(), sql.c_str());
  if (!qeltest::Ready(state, query)) return;
  size_t rows = 0;
  for (auto _ : state)
    rows = query.Run({kTwoChars}, [](sqlite3_stmt* row) { benchmark::DoNotOptimize(sqlite3_column_text(row, 0)); });
  state.counters["rows"] = static_cast<double>(rows);
}
void BM_RawLogRange(benchmark::State& state) { RawRange(state, "NOXKNAPLO$NAPLO", "NAP_SZAM"); }
BENCHMARK(BM_RawLogRange)->Unit(benchmark::kMillisecond);
void BM_RawVoucherRange(benchmark::State& state) { RawRange(state, "NOXKNAPLO$SZAMLA_FEJ", "SZF_SZAMLASZAM"); }
BENCHMARK(BM_RawVoucherRange)->Unit(benchmark::kMillisecond);

// The voucher search's own work raw: the vouchers from the text on, each with its first numbered
// stock piece through its items and stock links, in one statement on the station's indexes (the
// texts' collation registered, so the number's index serves the range and the order).
void RawVoucherSearch(benchmark::State& state, const std::string& path, const char* text) {
  qeltest::RawQuery query(path,
                          "SELECT f.*, (SELECT k.KEL_EGYAZON FROM \"NOXKNAPLO$SZAMLA_TETEL\" t"
                          " JOIN \"NOXKNAPLO$KESZLEI_SZAMLATET\" l ON l.SZE_ID = t.SZE_ID"
                          " JOIN \"NOXKRAKT$KESZLET_LEIRO\" k ON k.KEL_ID = l.KEL_ID"
                          " WHERE t.SZF_ID = f.SZF_ID AND k.KEL_EGYAZON <> '0' ORDER BY t.rowid, l.rowid LIMIT 1)"
                          " FROM \"NOXKNAPLO$SZAMLA_FEJ\" f WHERE f.SZF_SZAMLASZAM >= ?"
                          " ORDER BY f.SZF_SZAMLASZAM");
  if (!qeltest::Ready(state, query)) return;
  int64_t rows = 0;
  for (auto _ : state) {
    std::vector<std::string> sheets;
    query.Run({text}, [&sheets](sqlite3_stmt* row) {
      const unsigned char* sheet = sqlite3_column_text(row, sqlite3_column_count(row) - 1);
      sheets.emplace_back(sheet != nullptr ? reinterpret_cast<const char*>(sheet) : "");
    });
    rows = static_cast<int64_t>(sheets.size());
    benchmark::DoNotOptimize(sheets.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
void BM_RawVoucherSearch(benchmark::State& state) { RawVoucherSearch(state, TheStation().Path(), kTwoChars); }
BENCHMARK(BM_RawVoucherSearch)->Unit(benchmark::kMillisecond);
void BM_RawVoucherSearchOneChar(benchmark::State& state) { RawVoucherSearch(state, TheStation().Path(), "A"); }
BENCHMARK(BM_RawVoucherSearchOneChar)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(1));

// The log search's own rows raw: the logs whose number starts with the text, in number order.
void RawLogPrefix(benchmark::State& state, const std::string& path, const std::string& text) {
  qeltest::RawQuery query(path,
                          "SELECT * FROM \"NOXKNAPLO$NAPLO\" WHERE NAP_SZAM >= ?1 AND NAP_SZAM < ?1 || char(127) "
                          "ORDER BY NAP_SZAM");
  if (!qeltest::Ready(state, query)) return;
  size_t rows = 0;
  for (auto _ : state)
    rows = query.Run({text.c_str()}, [](sqlite3_stmt* row) { benchmark::DoNotOptimize(sqlite3_column_text(row, 0)); });
  state.counters["rows"] = static_cast<double>(rows);
}

// The keystrokes on ten years: a voucher number typed to its year (the year's 100 000 vouchers
// and on), to its last tenth of the year (10 000), to its last thousand; a log number listing
// a hundred logs, and one early in the history listing a hundred.
void RegisterHistory(std::vector<qeltest::Ratio>& ratios) {
  qeltest::RegisterHistoryPairs(
      ratios, "BM_HistoryVoucher", "BM_HistoryRawVoucher",
      {{"Year", "B2025"}, {"Tenth", "B2025009"}, {"Thousand", "B20250099"}},
      [](benchmark::State& state, const char* text) { VoucherSearch(state, TheHistory().Shared(), text); },
      [](benchmark::State& state, const char* text) { RawVoucherSearch(state, TheHistory().Path(), text); });
  qeltest::RegisterHistoryPairs(
      ratios, "BM_HistoryLog", "BM_HistoryRawLog", {{"Late", "B101990"}, {"Early", "B100010"}},
      [](benchmark::State& state, const char* text) { LogSearch(state, TheHistory().Shared(), text); },
      [](benchmark::State& state, const char* text) { RawLogPrefix(state, TheHistory().Path(), text); });
}

}  // namespace

int main(int argc, char** argv) {
  // No goal on the ratios: the listing also fills the frame's list, which the raw statement does not.
  std::vector<qeltest::Ratio> ratios = {{"BM_VoucherSearch", "BM_RawVoucherSearch", 0},
                                        {"BM_VoucherSearchOneChar", "BM_RawVoucherSearchOneChar", 0}};
  // On ten years of history each keystroke within 1.5x of its raw query.
  RegisterHistory(ratios);
  return qeltest::BenchMain(argc, argv, std::move(ratios));
}
