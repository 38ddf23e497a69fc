// The two exports of the spreadsheet wizard over 60 series with 20 years of
// business days each: the workbook lines every weekday up with every series and
// should stay linear in days x series; Metastock writes the last bars of each,
// streamed to a file one series at a time, against a plain write of the same
// bytes already in memory. Heap peaks come from counting every allocation.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "bench/ratio_reporter.h"
#include "platform/file.h"
#include "store/calendar.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"
#include "xls/xls_file.h"

namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void noteAllocation(void* p) {
  const std::int64_t now = liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
  std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  noteAllocation(p);
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The most heap a piece of work holds above what was held when it started.
class HeapPeak {
 public:
  void start() {
    base_ = liveBytes.load();
    peakBytes = base_;
  }
  void stop() { most_ = std::max(most_, peakBytes.load() - base_); }
  void report(benchmark::State& state) const {
    state.counters["peak_heap_MB"] = static_cast<double>(most_) / (1 << 20);
  }

 private:
  std::int64_t base_ = 0;
  std::int64_t most_ = 0;
};

constexpr int kSeries = 60;
constexpr int kBars = 5000;
const std::uint16_t kFirstDay = store::CodificaData(2, 1, 2000);
const std::uint16_t kToday = store::CodificaData(30, 12, 2019);

class Data {
 public:
  static const Data& get() {
    static const Data data;
    return data;
  }
  std::vector<std::string> series(int count) const { return {paths_.begin(), paths_.begin() + count}; }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  Data() : dir_("lpsheet_bench_") {
    for (int s = 0; s < kSeries; ++s) {
      std::vector<store::TRegistroLP> days;
      for (std::uint16_t d = kFirstDay; d <= kToday; ++d)
        if (store::DiaUtil(d) && d % 97 != 0) days.push_back(lptest::lpDay(d, 10, 11, 9, 10.5f + s, 1000, 10));
      paths_.push_back(lptest::writeLp(dir_ / ("s" + std::to_string(s) + ".lp"), lptest::LpContent(days)).string());
    }
  }
  lptest::TempDir dir_;
  std::vector<std::string> paths_;
};

lpsheet::SheetExportRequest request(int series, int bars) {
  lpsheet::SheetExportRequest r;
  r.series = Data::get().series(series);
  r.bars = bars;
  r.fieldCodes = {1, 2, 3, 4};
  r.today = kToday;
  return r;
}

// 20 years reach past the readers' row limit, so the workbook takes 12 years of bars.
void BM_ExportXLS(benchmark::State& state) {
  const auto r = request(static_cast<int>(state.range(0)), 3000);
  for (auto _ : state) {
    xls::TXlsFile book;
    benchmark::DoNotOptimize(lpsheet::ExportXLS(r, book));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3000);
}
BENCHMARK(BM_ExportXLS)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ExportMetastock(benchmark::State& state) {
  const auto r = request(kSeries, static_cast<int>(state.range(0)));
  HeapPeak heap;
  for (auto _ : state) {
    heap.start();
    benchmark::DoNotOptimize(lpsheet::ExportMetastock(r, '/'));
    heap.stop();
  }
  heap.report(state);
  state.SetItemsProcessed(state.iterations() * kSeries * state.range(0));
}
BENCHMARK(BM_ExportMetastock)->Arg(250)->Arg(kBars)->Unit(benchmark::kMillisecond);

void output(benchmark::State& state, const std::filesystem::path& file) {
  state.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
  std::filesystem::remove(file);
}

// The file export over 15 or 60 series: its heap peak should not follow the count.
void BM_MetastockToFile(benchmark::State& state) {
  const auto r = request(static_cast<int>(state.range(0)), kBars);
  const auto file = Data::get().dir() / "metastock.txt";
  HeapPeak heap;
  for (auto _ : state) {
    heap.start();
    lpsheet::exportMetastockFile(r, '/', file);
    heap.stop();
  }
  heap.report(state);
  output(state, file);
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBars);
}
BENCHMARK(BM_MetastockToFile)->Arg(15)->Arg(kSeries)->Unit(benchmark::kMillisecond);

// The floor: the same bytes as the 60-series file, already in memory, written the same way.
void BM_WriteSameBytes(benchmark::State& state) {
  const std::string bytes = lpsheet::ExportMetastock(request(kSeries, kBars), '/');
  const auto file = Data::get().dir() / "bytes.txt";
  for (auto _ : state) {
    std::string error;
    if (!platform::writeFileAtomically(file, bytes, error)) state.SkipWithError(error.c_str());
  }
  output(state, file);
  state.SetItemsProcessed(state.iterations() * kSeries * kBars);
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string toFile = "BM_MetastockToFile/" + std::to_string(kSeries);
  const std::string inMemory = "BM_ExportMetastock/" + std::to_string(kBars);
  return lpbench::runWithRatios(
      argc, argv,
      {{"Metastock to a file / writing the same bytes", toFile, "BM_WriteSameBytes"},
       {"Metastock in memory / writing the same bytes", inMemory, "BM_WriteSameBytes"},
       {"heap peak, Metastock to a file / in memory", toFile, inMemory, "peak_heap_MB"},
       {"heap peak, Metastock to a file, 60 / 15 series", toFile, "BM_MetastockToFile/15", "peak_heap_MB"},
       {"workbook of 60 series / of 15", "BM_ExportXLS/60", "BM_ExportXLS/15"}},
      {lpbench::Clock::Real});
}
