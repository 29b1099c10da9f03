// What the client and vehicle search benchmarks share: a station made by the creation tool,
// filled with the seed files the benchmark writes into its folder, and the benchmark's handler
// logged in on it; the ten-year history station; a keystroke's timing loop and first read.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "HistoryBench.h"
#include "MasterData.h"
#include "QelCliStl/FncLoader.h"

namespace search_bench {

class Station : public qeltest::BenchStation {
public:
  // `seeds(dir)` writes the seed files into the station's folder and answers their paths;
  // `logIn(station)` makes the handler.
  template <class Seeds, class LogIn>
  Station(const std::string& prefix, const std::string& library, const std::string& tool, Seeds seeds, LogIn logIn)
      : BenchStation(prefix, FncLoader::kLibraryVariable, library, tool) {
    Seed(seeds(Dir()));
    handler_ = logIn(*this);
  }

  DbHandler& Db() { return *handler_; }

private:
  std::unique_ptr<DbHandler> handler_;
};

// The station of ten years of history (HistoryStation.h), logged in.
using History = qeltest::LoggedInHistory<DbHandler>;

// One keystroke of a search, timed: each run reads one state of the store, as the dialogs do, the
// rows of `Rec` at or after `typed` in the order of the key `key` on `field`, and hands them to
// `list`, which does the dialog's further reads and answers how many rows it lists (the "rows"
// counter). A failed read marks the run failed.
template <class Rec, std::size_t N, class List>
void TimeKeystroke(benchmark::State& state, DbHandler& db, int database, char (Rec::*field)[N], int key,
                   const char* typed, List list) {
  std::size_t listed = 0;
  for (auto _ : state) {
    const DbHandler::ReadSnapshot snapshot(db);
    Rec from{};
    masterdata::SetText(from.*field, typed);
    std::vector<Rec> rows;
    if (db.FindGreater(database, from, rows, Rec::kRecNo, key) != 0) {
      state.SkipWithError("find greater");
      break;
    }
    listed = list(rows);
  }
  state.counters["rows"] = static_cast<double>(listed);
}

}  // namespace search_bench
