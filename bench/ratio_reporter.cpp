/*
 * Extends the console reporter so that, after the normal table, it prints ratios between named
 * benchmark results. ReportRuns prints each batch of runs and stores a time per iteration for
 * each, plus its counters, keyed by the name with its arguments. Finalize then looks up each
 * ratio's numerator and denominator and prints only the ratios whose two figures exist.
 * MinOfRepetitions supplies the "min" aggregate that ReportRuns keeps when a benchmark is
 * repeated.
 */
#include "bench/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lpbench {
namespace {

// The "min" statistic that MinOfRepetitions registers; it expects at least one value.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// A function name with arguments "60" gives "BM_ExportXLS/60"; a run without arguments keeps the
// bare name.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run) {
  return run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
}

}  // namespace

RatioReporter::RatioReporter(std::vector<Ratio> ratios, RatioOptions options)
    : ratios_(std::move(ratios)), options_(std::move(options)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const auto& run : runs) {
    // A repeated benchmark is recorded only through its "min" aggregate; its separate repetitions
    // and other aggregates are ignored.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (run.error_occurred || run.iterations == 0 || !(single || run.aggregate_name == "min")) continue;
    // The accumulated seconds divided by the iterations: 2.0 s over 1,000 iterations stores 0.002,
    // which Finalize prints as 2,000,000 ns.
    double time = (options_.clock == Clock::Cpu ? run.cpu_accumulated_time : run.real_accumulated_time) /
                  static_cast<double>(run.iterations);
    if (!options_.unitCounter.empty()) {
      const auto units = run.counters.find(options_.unitCounter);
      // Runs without the unit counter, or with a count of zero or less, are left out, so any ratio
      // that names them is not printed.
      if (units == run.counters.end() || units->second.value <= 0) continue;
      time /= units->second.value;
    }
    // A later run with the same name replaces the earlier figures.
    Figures& f = figures_[nameOf(run)];
    f.time = time;
    for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
  }
}

// Returns the stored time when counter is empty, otherwise that counter's value. It returns null
// when either the name or the counter is missing.
const double* RatioReporter::figure(const std::string& name, const std::string& counter) const {
  const auto f = figures_.find(name);
  if (f == figures_.end()) return nullptr;
  if (counter.empty()) return &f->second.time;
  const auto c = f->second.counters.find(counter);
  return c == f->second.counters.end() ? nullptr : &c->second;
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  if (!options_.unitCounter.empty()) {
    const std::string& unit = options_.unitName.empty() ? options_.unitCounter : options_.unitName;
    std::printf("\n%s ns per %s:\n", options_.clock == Clock::Cpu ? "CPU" : "Real", unit.c_str());
    for (const auto& [name, f] : figures_) std::printf("  %-40s %10.1f\n", name.c_str(), f.time * 1e9);
  }
  bool heading = false;
  for (const Ratio& r : ratios_) {
    const double* a = figure(r.numerator, r.counter);
    const double* b = figure(r.denominator, r.counter);
    if (!a || !b || *b == 0) continue;  // filtered out, failed or zero
    if (!heading) std::printf("\nRatios (%s):\n", options_.clock == Clock::Cpu ? "CPU time" : "real time");
    heading = true;
    const double ratio = *a / *b;
    // Enough digits to read a small ratio, none to spare on a large one.
    std::printf("  %-55s %10.*fx\n", r.label.c_str(), ratio >= 100 ? 0 : ratio >= 1 ? 2 : 3, ratio);
  }
  std::fflush(stdout);
}

void MinOfRepetitions(benchmark::internal::Benchmark* b) {
  // Runs three repetitions, adds the "min" aggregate and shows only the aggregates in the table.
  b->Repetitions(3)->ComputeStatistics("min", fastest)->DisplayAggregatesOnly(true);
}

int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios, RatioOptions options) {
  benchmark::Initialize(&argc, argv);
  // Command-line arguments left over after Initialize make main return 1 without running any
  // benchmark.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios), std::move(options));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace lpbench
