// A benchmark reporter that also prints, after the usual table, the ratios of chosen benchmarks
// of the same run (time per iteration of one over another) against their goals, so speed goals
// are read off one run on one machine rather than compared across runs. Goals are judged on the
// processor time (user and system, so system calls and page faults count): on a shared machine
// the wall clock also holds the waits for a free processor. Both ratios are printed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace qeltest {

// The smoke run (QEL_BENCH_SMOKE set, as the bench-smoke tests do): each benchmark once, on its
// smallest data, to show that it still builds and runs; its times mean nothing.
inline bool SmokeRun() {
  static const bool smoke = std::getenv("QEL_BENCH_SMOKE") != nullptr;
  return smoke;
}
// A data size or repeat count: `full` for a measurement, `smoke` in the smoke run.
inline int Sized(int full, int smoke) { return SmokeRun() ? smoke : full; }
// A fixed iteration count, one in the smoke run.
inline int Iters(int full) { return SmokeRun() ? 1 : full; }

struct Ratio {
  std::string measured;  // benchmark name, without "/iterations:N" and the like
  std::string baseline;
  double goal;           // at most this many times the baseline; 0: no goal, only reported
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find('/'));
      const double n = static_cast<double>(run.iterations);
      seconds_[name] = {run.real_accumulated_time / n, run.cpu_accumulated_time / n};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints one line per ratio of benchmarks that both ran; false when a goal is missed.
  bool PrintRatios() const {
    bool allMet = true;
    std::printf("\n%-32s %-32s %9s %9s %6s\n", "measured", "baseline", "cpu ratio", "wall", "goal");
    for (const Ratio& r : ratios_) {
      const auto m = seconds_.find(r.measured);
      const auto b = seconds_.find(r.baseline);
      if (m == seconds_.end() || b == seconds_.end()) continue;  // filtered out of this run
      const double cpu = b->second.cpu > 0 ? m->second.cpu / b->second.cpu : 0;
      const double wall = b->second.real > 0 ? m->second.real / b->second.real : 0;
      const bool met = r.goal <= 0 || (cpu > 0 && cpu <= r.goal);
      allMet = allMet && met;
      std::printf("%-32s %-32s %8.2fx %8.2fx ", r.measured.c_str(), r.baseline.c_str(), cpu, wall);
      if (r.goal > 0)
        std::printf("%5.1fx %s\n", r.goal, met ? "met" : "MISSED");
      else
        std::printf("%6s\n", "-");
    }
    return allMet;
  }

private:
  struct Seconds {
    double real = 0, cpu = 0;  // per iteration
  };
  std::vector<Ratio> ratios_;
  std::map<std::string, Seconds> seconds_;
};

// The main of a benchmark program with ratios: the usual flags, then the ratios of the run.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qeltest
