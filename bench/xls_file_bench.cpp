// Cells per second for a sheet the size of a long multi-series export: each
// iteration fills a workbook with numbers and writes it out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/ratio_reporter.h"
#include "xls/xls_file.h"

namespace {

// 10000 rows by 20 columns makes 200,000 cells per iteration, the count SetItemsProcessed
// multiplies by the iterations.
constexpr int kRows = 10000;
constexpr int kCols = 20;

// Each cell gets row * 0.25 + col, so row 3, column 2 holds 2.75; both benchmarks fill the
// workbook the same way.
void fill(xls::TXlsFile& book) {
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) book.WriteNumber(row, col, row * 0.25 + col);
}

void BM_SheetToMemory(benchmark::State& state) {
  // Building and filling the workbook are inside the timed loop in both benchmarks, so the ratio
  // in main compares only where the workbook goes: a file or a string.
  for (auto _ : state) {
    xls::TXlsFile book;
    fill(book);
    std::string stream;
    book.SaveToStream(stream);
    // Keeps the serialized buffer from being dropped as an unused result.
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_SheetToMemory)->Unit(benchmark::kMillisecond);

void BM_SheetToFile(benchmark::State& state) {
  // The process id in the name keeps concurrent runs from writing the same file.
  const auto file = std::filesystem::temp_directory_path() / ("xls_file_bench_" + std::to_string(getpid()) + ".xls");
  for (auto _ : state) {
    xls::TXlsFile book;
    fill(book);
    try {
      book.SaveToFile(file);
    } catch (const xls::EXlsError& e) {
      // The first failed save ends the run with the exception's text.
      state.SkipWithError(e.what());
      break;
    }
  }
  // The error_code overload keeps a file that was never written from throwing here.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_SheetToFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv, {{"workbook to a file / to memory", "BM_SheetToFile", "BM_SheetToMemory"}},
                                {lpbench::Clock::Real});
}
