#pragma once
// The console table of a benchmark run, followed by the ratios that say how each
// path compares with its baseline, so that nobody has to divide by hand.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lpbench {

// Names are the benchmark's function name with its arguments, as "BM_Export/250".
struct Ratio {
  std::string label;
  std::string numerator;
  std::string denominator;
  std::string counter = {};  // compares this counter; empty: the time per iteration (or per unit)
};

enum class Clock { Cpu, Real };

struct RatioOptions {
  Clock clock = Clock::Cpu;
  // When set, times are divided by this counter of each run, so that runs of
  // different sizes compare per unit (per cell, per record).
  std::string unitCounter = {};
  std::string unitName = {};  // the unit in the per-unit table, "cell"; the counter's name when empty
};

// With repetitions, each figure is the fastest run (a "min" aggregate, which the
// benchmark registers with MinOfRepetitions below); without, the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios, RatioOptions options = {});
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Figures {
    double time = 0;
    std::map<std::string, double> counters;
  };
  const double* figure(const std::string& name, const std::string& counter) const;

  std::vector<Ratio> ratios_;
  RatioOptions options_;
  std::map<std::string, Figures> figures_;
};

// Repeats a benchmark three times and keeps the fastest: the machine is shared.
void MinOfRepetitions(benchmark::internal::Benchmark* b);

// Runs the benchmarks the command line selects with the reporter; main's result.
int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios, RatioOptions options = {});

}  // namespace lpbench
