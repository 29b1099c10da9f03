// What the benchmarks of the summaries and of the payer breakdown share: the station's ids and
// stamps, the logged-in session with the shared module on a benchmark's station, a summary module
// bound to its own station, a raw statement on the station's file, and the main that adds the runs
// on the stations of years of history when they are asked for (HistoryStation.h).
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QDate>

#include "BenchKit.h"
#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "HistoryStation.h"
#include "QelCliStl/FncLoader.h"
#include "SqliteStation.h"
#include "TdmShared.h"

namespace summary_bench {

using qeltest::History;

inline std::string Id(long long n) { return History::Id(n); }
// The stored UTC number yyyymmddhhmmss of a moment.
inline std::string Number(time_t t) { return History::UtcStamp(t); }

// The client layer's connection to `station`, logged in, and the shared module on it: bound as
// after the login (every table space open) or with the connection alone.
class Session {
public:
  explicit Session(const qeltest::BenchStation& station, bool asAfterLogin = true) {
    connection_ = qeltest::LoggedInConnection(station);
    shared_ = std::make_unique<TdmShared>();
    if (asAfterLogin)
      shared_->InitDatabase(connection_);
    else
      shared_->SetConnection(connection_);
  }
  // The shared module, made the one the pages bind to: a program with several stations has one
  // session per station, and the pages take the connection of the shared module in use.
  TdmShared& Shared() {
    dmShared = shared_.get();
    return *shared_;
  }
  // Opens the station's databases and the named table spaces that are not open yet.
  void Open(const std::vector<std::pair<const char*, int>>& databases) {
    if (shared_->OpenDatabases() != 0) throw std::runtime_error("open");
    for (const auto& [name, number] : databases) {
      DbDescMap& map = shared_->GetDbDescMap();
      if (!map.HasTablespace(name) && !map.OpenTablespace(name, number, 0, true)) throw std::runtime_error(name);
    }
  }

private:
  int32_t connection_ = 0;
  std::unique_ptr<TdmShared> shared_;
};

// Summary modules on a station of their own, initialised as their pages do.
template <class Station, class... Modules>
class Bound {
public:
  template <class... Args>
  explicit Bound(Args&&... args) : station_(std::forward<Args>(args)...), session_(station_) {
    session_.Shared();
    ((std::get<std::unique_ptr<Modules>>(modules_) = std::make_unique<Modules>()), ...);
    (std::get<std::unique_ptr<Modules>>(modules_)->Init(true), ...);
  }
  ~Bound() { ((std::get<std::unique_ptr<Modules>>(modules_).reset()), ...); }
  Station& TheStation() { return station_; }
  // The module, its station's shared module the one in use.
  template <class Module = std::tuple_element_t<0, std::tuple<Modules...>>>
  Module& TheModule() {
    session_.Shared();
    return *std::get<std::unique_ptr<Module>>(modules_);
  }

private:
  Station station_;
  Session session_;
  std::tuple<std::unique_ptr<Modules>...> modules_;
};

// A station of the summaries' benchmarks: the log and stock seed files, which `write(n, r)` fills
// after the stock's code rows (nine stores, an intake and an outgoing movement type, four
// articles), loaded at once.
class SeededStation : public qeltest::BenchStation {
public:
  SeededStation(const char* prefix, void (*write)(std::ostream& naplo, std::ostream& rakt))
      : BenchStation(prefix, FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY, SUMMARY_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed";
    {
      std::ofstream n(naplo), r(rakt);
      n << "database NOXKNAPLO\n";
      r << "database NOXKRAKT\ntable RAKTAR RAK_ID RAK_NEV\n";
      for (int s = 1; s <= 9; ++s) r << "row " << Id(s) << " Raktar" << s << "\n";
      r << "table MOZG_TIP MTI_ID MTI_BEVET\nrow " << Id(1) << " 1\nrow " << Id(2) << " \"\"\n";
      r << "table CIKK CIK_ID CIK_NEV\n";
      for (int c = 1; c <= 4; ++c) r << "row " << Id(c) << " Cikk" << c << "\n";
      write(n, r);
    }
    Seed({naplo, rakt});
  }
};

// A period summary's two collectors over `first`..`last`: the items with their total, then the
// stock rows; the map's rows and the total are the run's counters.
template <class Module, class Map>
void Collect(benchmark::State& state, Module& module, const QDate& first, const QDate& last,
             int (Module::*items)(const QDate&, const QDate&, Map&, int64_t&),
             int (Module::*stock)(const QDate&, const QDate&, Map&)) {
  int64_t total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    Map map;
    total = 0;
    if ((module.*items)(first, last, map, total) != 0 || (module.*stock)(first, last, map) != 0)
      state.SkipWithError("collector");
    rows = map.size();
  }
  state.counters["total"] = static_cast<double>(total);
  state.counters["rows"] = static_cast<double>(rows);
}

// A period summary's two collectors, run together over a period as one benchmark.
template <class Module, class Map>
struct Collectors {
  int (Module::*items)(const QDate&, const QDate&, Map&, int64_t&);
  int (Module::*stock)(const QDate&, const QDate&, Map&);
  void operator()(benchmark::State& state, Module& module, const QDate& first, const QDate& last) const {
    Collect(state, module, first, last, items, stock);
  }
};

using qeltest::Once;

// A period of the benchmark's station and the name its run goes under.
struct NamedPeriod {
  const char* name;
  QDate first;
  QDate last;
};
// The collectors of the module of `Bound` (made once) over each period, in milliseconds.
template <class Bound, class Module, class Map>
bool RegisterPeriods(Collectors<Module, Map> collect, std::initializer_list<NamedPeriod> periods) {
  for (const NamedPeriod& p : periods)
    benchmark::RegisterBenchmark(p.name, [collect, p](benchmark::State& state) {
      collect(state, Once<Bound>().template TheModule<Module>(), p.first, p.last);
    })->Unit(benchmark::kMillisecond);
  return true;
}

// One `T` made from the years asked, kept to the end of the program.
template <class T>
T& OfYears(int years) {
  static std::map<int, std::unique_ptr<T>> made;
  std::unique_ptr<T>& one = made[years];
  if (!one) one = std::make_unique<T>(years);
  return *one;
}

// The station of `years` of history for a benchmark of the summaries.
class SummaryHistory : public qeltest::HistoryStation {
public:
  explicit SummaryHistory(int years)
      : HistoryStation(years, "/tmp/historybench", FncLoader::kLibraryVariable, SUMMARY_BENCH_LIBRARY,
                       SUMMARY_BENCH_CREATE_TOOL) {}
};

// One statement straight on a station's file, prepared once and run by each iteration.
class Raw {
public:
  Raw(const std::string& path, const std::string& sql) : file_(path) {
    if (file_.Db() == nullptr)
      error_ = "open";
    else if (sqlite3_prepare_v2(file_.Db(), sql.c_str(), -1, &s_, nullptr) != SQLITE_OK)
      error_ = sqlite3_errmsg(file_.Db());
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  ~Raw() { sqlite3_finalize(s_); }
  // False, with the benchmark skipped, when the statement could not be made.
  bool Ready(benchmark::State& state) const {
    if (!error_.empty()) state.SkipWithError(error_.c_str());
    return error_.empty();
  }
  Raw& Start() {
    sqlite3_reset(s_);
    return *this;
  }
  Raw& Bind(int at, const std::string& text) {
    sqlite3_bind_text(s_, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Raw& Bind(int at, long long number) {
    sqlite3_bind_int64(s_, at, number);
    return *this;
  }
  Raw& Bind(int at, double number) {
    sqlite3_bind_double(s_, at, number);
    return *this;
  }
  bool Step() { return sqlite3_step(s_) == SQLITE_ROW; }
  sqlite3_stmt* Row() const { return s_; }

private:
  qeltest::SqliteStation file_;
  sqlite3_stmt* s_ = nullptr;
  std::string error_;
};

// The used items' rows of a grouped join (name, unit value, count): their value added to `total`,
// each row counted in `rows`.
inline void AddUsedRows(Raw& used, int64_t& total, size_t& rows) {
  while (used.Step()) {
    total += static_cast<int64_t>(sqlite3_column_double(used.Row(), 1)) * sqlite3_column_int64(used.Row(), 2);
    ++rows;
  }
}

// A run on a station of years of history, added by the main when those runs are asked for.
struct HistoryRun {
  std::string name;
  std::function<void(benchmark::State&)> run;
};

// The main of these benchmark programs: the history runs when asked, then the shared main.
inline int Main(int argc, char** argv, std::vector<qeltest::Ratio> ratios,
                const std::vector<HistoryRun>& history = {}) {
  if (qeltest::HistoryRuns())
    for (const HistoryRun& h : history)
      benchmark::RegisterBenchmark(h.name.c_str(), [run = h.run](benchmark::State& state) { run(state); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
  return qeltest::BenchMain(argc, argv, std::move(ratios));
}

}  // namespace summary_bench
