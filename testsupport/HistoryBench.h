// What the benchmarks that type a search on the station of ten years of history share: the
// station with a handle logged in on it, and the pairs of a typed search against its raw query.
// Kept apart from HistoryStation.h, whose text is part of the made station's cache key.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "HistoryStation.h"

namespace qeltest {

// Ten years of history with a handle the benchmark's own `logIn(station)` makes on it.
template <class Handle>
class LoggedInHistory : public HistoryStation {
public:
  template <class LogIn>
  LoggedInHistory(const std::string& prefix, const char* libraryVariable, const std::string& library,
                  const std::string& tool, LogIn logIn)
      : HistoryStation(10, prefix, libraryVariable, library, tool), handle_(logIn(*this)) {}
  Handle& Db() { return *handle_; }

private:
  std::unique_ptr<Handle> handle_;
};

// A text typed into a search, and the name its pair of benchmarks goes under.
struct HistoryText {
  const char* name;
  const char* text;
};

// For each text, `measured(state, text)` as "<measured><name>" and `raw(state, text)` as
// "<raw><name>" registered side by side, and their ratio held against `goal`.
template <class Measured, class Raw>
void RegisterPairs(std::vector<Ratio>& ratios, const std::string& measured, const std::string& raw,
                   std::initializer_list<HistoryText> texts, Measured measure, Raw baseline, double goal = 1.5) {
  // The smoke run runs each once.
  const auto timed = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    if (SmokeRun())
      b->Iterations(1);
    else
      b->MinTime(0.5);
  };
  for (const HistoryText& t : texts) {
    const std::string name = measured + t.name, rawName = raw + t.name;
    const char* text = t.text;
    timed(
        benchmark::RegisterBenchmark(name.c_str(), [measure, text](benchmark::State& state) { measure(state, text); }));
    timed(benchmark::RegisterBenchmark(rawName.c_str(),
                                       [baseline, text](benchmark::State& state) { baseline(state, text); }));
    ratios.push_back({name, rawName, goal});
  }
}

// The same pairs on the station of ten years, registered only when the history runs are asked for.
template <class Measured, class Raw>
void RegisterHistoryPairs(std::vector<Ratio>& ratios, const std::string& measured, const std::string& raw,
                          std::initializer_list<HistoryText> texts, Measured measure, Raw baseline, double goal = 1.5) {
  if (HistoryRuns()) RegisterPairs(ratios, measured, raw, texts, measure, baseline, goal);
}

}  // namespace qeltest
