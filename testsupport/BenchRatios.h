// A benchmark reporter that also prints, after the usual table, the ratios of chosen benchmarks
// of the same run (time per iteration of one over another) against their goals, so speed goals
// are read off one run on one machine rather than compared across runs. Goals are judged on the
// processor time (user and system, so system calls and page faults count): on a shared machine
// the wall clock also holds the waits for a free processor. Both ratios are printed, with the
// times per iteration they are made of. With --benchmark_repetitions every ratio is made of the
// medians of the repetitions, so one disturbed repetition does not decide it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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
  double goal;  // at most this many times the baseline; 0: no goal, only reported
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
      Repetitions& times = seconds_[name];
      times.real.push_back(run.real_accumulated_time / n);
      times.cpu.push_back(run.cpu_accumulated_time / n);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median time per iteration of a benchmark's repetitions (the time of a single run);
  // 0 when it did not run.
  double MedianCpu(const std::string& name) const { return Median(name, &Repetitions::cpu); }
  double MedianReal(const std::string& name) const { return Median(name, &Repetitions::real); }

  // Prints one line per ratio of benchmarks that both ran; false when a goal is missed.
  bool PrintRatios() const {
    bool allMet = true;
    std::printf("\n%-32s %-32s %9s %9s %11s %11s %6s\n", "measured", "baseline", "cpu ratio", "wall", "cpu ms",
                "base ms", "goal");
    for (const Ratio& r : ratios_) {
      if (seconds_.count(r.measured) == 0 || seconds_.count(r.baseline) == 0) continue;  // filtered out of this run
      const double measuredCpu = MedianCpu(r.measured), baselineCpu = MedianCpu(r.baseline);
      const double baselineReal = MedianReal(r.baseline);
      const double cpu = baselineCpu > 0 ? measuredCpu / baselineCpu : 0;
      const double wall = baselineReal > 0 ? MedianReal(r.measured) / baselineReal : 0;
      const bool met = r.goal <= 0 || (cpu > 0 && cpu <= r.goal);
      allMet = allMet && met;
      std::printf("%-32s %-32s %8.2fx %8.2fx %11.3f %11.3f ", r.measured.c_str(), r.baseline.c_str(), cpu, wall,
                  measuredCpu * 1e3, baselineCpu * 1e3);
      if (r.goal > 0)
        std::printf("%5.1fx %s\n", r.goal, met ? "met" : "MISSED");
      else
        std::printf("%6s\n", "-");
    }
    return allMet;
  }

private:
  // Seconds per iteration, one entry per repetition.
  struct Repetitions {
    std::vector<double> real, cpu;
  };
  double Median(const std::string& name, std::vector<double> Repetitions::*which) const {
    const auto found = seconds_.find(name);
    if (found == seconds_.end() || (found->second.*which).empty()) return 0;
    std::vector<double> times = found->second.*which;
    std::sort(times.begin(), times.end());
    const size_t half = times.size() / 2;
    return times.size() % 2 == 1 ? times[half] : (times[half - 1] + times[half]) / 2;
  }

  std::vector<Ratio> ratios_;
  std::map<std::string, Repetitions> seconds_;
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
