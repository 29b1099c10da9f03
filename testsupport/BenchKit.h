// What the station benchmarks share beyond their stations: the 23-digit ids their seed files
// write, a raw baseline statement that skips the benchmark when it cannot run, and the main that
// runs offscreen in Budapest time and prints the ratios of the run. Users link QtWidgets.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <utility>
#include <vector>

#include <QApplication>

#include "BenchRatios.h"
#include "SqliteStation.h"

namespace qeltest {

// A 23-digit id as the station's counters write them.
inline std::string BenchId(long long n) {
  const std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// False, with the benchmark skipped, when the raw statement could not be made.
inline bool Ready(benchmark::State& state, const RawQuery& query) {
  if (!query.Error().empty()) state.SkipWithError(query.Error().c_str());
  return query.Error().empty();
}

// The main of a benchmark program: offscreen, Budapest time unless the caller set one, `before`
// run once the application stands, then the usual flags and the ratios of the run.
template <class Before>
int BenchMain(int argc, char** argv, std::vector<Ratio> ratios, Before before) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Budapest", 0);
  tzset();
  QApplication app(argc, argv);
  before();
  return RunWithRatios(argc, argv, std::move(ratios));
}
inline int BenchMain(int argc, char** argv, std::vector<Ratio> ratios) {
  return BenchMain(argc, argv, std::move(ratios), [] {});
}

}  // namespace qeltest
