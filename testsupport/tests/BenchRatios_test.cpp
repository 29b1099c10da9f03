// The ratio lines of a benchmark run with repetitions: each ratio is made of the medians of the
// repetitions of its two benchmarks, so a single disturbed repetition, first or last, neither makes
// nor misses a goal.
#include "BenchRatios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

// One repetition of a benchmark: `iterations` runs of `cpuMs` each (wall the same).
BenchRun Repetition(const std::string& name, int repetitions, double cpuMs, int64_t iterations = 10) {
  BenchRun run;
  run.run_name.function_name = name;
  run.run_name.repetitions = "repeats:" + std::to_string(repetitions);
  run.run_type = BenchRun::RT_Iteration;
  run.iterations = iterations;
  run.cpu_accumulated_time = cpuMs / 1e3 * static_cast<double>(iterations);
  run.real_accumulated_time = run.cpu_accumulated_time;
  return run;
}

TEST(BenchRatios, EachRatioIsMadeOfTheMediansOfTheRepetitions) {
  const struct Case {
    const char* name;
    std::vector<double> measured, baseline;
    double medianMs;
    bool met;
  } cases[] = {
      {"the last repetition disturbed", {1.0, 1.1, 0.9, 1.0, 9.0}, {1.0, 1.0, 1.0, 1.0, 1.0}, 1.0, true},
      {"the first repetition disturbed", {9.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, 1.0, true},
      {"slow in most repetitions", {3.0, 3.0, 1.0, 3.0, 1.0}, {1.0, 1.0, 1.0, 1.0, 1.0}, 3.0, false},
      {"an even count takes the middle two", {1.0, 4.0, 2.0, 9.0}, {1.0, 1.0, 1.0, 1.0}, 3.0, false},
      {"a single run", {1.5}, {1.0}, 1.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeltest::RatioReporter reporter({{"BM_Measured", "BM_Raw", 2.0}});
    std::vector<BenchRun> runs;
    for (double ms : c.measured) runs.push_back(Repetition("BM_Measured", static_cast<int>(c.measured.size()), ms));
    reporter.ReportRuns(runs);
    runs.clear();
    for (double ms : c.baseline) runs.push_back(Repetition("BM_Raw", static_cast<int>(c.baseline.size()), ms, 3));
    // An aggregate of the repetitions is printed but is no repetition of its own.
    BenchRun mean = Repetition("BM_Raw", 5, 100.0);
    mean.run_type = BenchRun::RT_Aggregate;
    mean.aggregate_name = "mean";
    runs.push_back(mean);
    reporter.ReportRuns(runs);
    EXPECT_NEAR(c.medianMs, reporter.MedianCpu("BM_Measured") * 1e3, 1e-9);
    EXPECT_NEAR(c.medianMs, reporter.MedianReal("BM_Measured") * 1e3, 1e-9);
    EXPECT_NEAR(1.0, reporter.MedianCpu("BM_Raw") * 1e3, 1e-9);
    EXPECT_EQ(c.met, reporter.PrintRatios());
  }
}

TEST(BenchRatios, ARatioOfABenchmarkThatDidNotRunIsLeftOut) {
  qeltest::RatioReporter reporter({{"BM_Measured", "BM_Raw", 1.5}});
  reporter.ReportRuns({Repetition("BM_Measured", 1, 10.0)});
  EXPECT_EQ(0.0, reporter.MedianCpu("BM_Raw"));
  EXPECT_TRUE(reporter.PrintRatios()) << "filtered out of the run, no goal to miss";
}

}  // namespace
