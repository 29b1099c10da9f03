// What the client and vehicle search benchmarks share: a station made by the creation tool,
// filled with the seed files the benchmark writes into its folder, and the benchmark's handler
// logged in on it; the ten-year history station.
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

}  // namespace search_bench
