// The editor's grid: one screenful (40 rows x 10 columns) at the end of a
// 30-year file with 200 events, nominal values on, against a plain loop that
// formats the same cells from records already decoded; and opening a file and
// drawing its last screenful, 60,000 records against 6,000.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/lpforge/grid_model.h"
#include "bench/ratio_reporter.h"
#include "editor/price_text.h"
#include "editor/series_view.h"
#include "platform/number_text.h"
#include "store/arquivo_de_serie.h"
#include "store/formatters.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The rows of one screenful; every benchmark here counts kScreenRows times the editor's column
// count as its items, so their items per second compare cell for cell.
constexpr int kScreenRows = 40;

// Builds count consecutive records, with day numbers 1000, 1001 and so on. The price climbs in
// steps of 1/16 and restarts every 400 records: k = 0 gives 10.0, k = 399 gives 34.9375 and k =
// 401 gives 10.0625. The four prices sit at fixed offsets from it, the next value grows by one per
// record, and the last is k cast to 16 bits. At 60,000 records the last day is 60,999, which still
// fits in a uint16_t.
std::vector<store::TRegistroLP> days(int count) {
  std::vector<store::TRegistroLP> records;
  for (int k = 0; k < count; ++k) {
    const float price = 10.0f + static_cast<float>(k % 400) / 16;
    records.push_back(lptest::lpDay(static_cast<std::uint16_t>(1000 + k), price - 0.25f, price + 0.5f, price - 0.5f,
                                    price, 1.0e6f + static_cast<float>(k), static_cast<std::uint16_t>(k)));
  }
  return records;
}

// Writes the three files once, each with the same 200 events at days 1000 + 37k, so the last event
// falls on day 8,363. All 200 lie within the 7,500-record file (days 1000 to 8499). Only the first
// 163 lie within the 6,000-record file (days 1000 to 6999).
class BenchFiles {
 public:
  BenchFiles() : folder_("lpforge_grid_bench_") {
    std::vector<lptest::LpEvent> events;
    for (int k = 0; k < 200; ++k) events.push_back({'D', static_cast<std::uint16_t>(1000 + 37 * k), 1.01});
    thirtyYears_ = lptest::writeLp(folder_ / "TRINTA.LP", lptest::LpContent(days(7500), events)).string();
    small_ = lptest::writeLp(folder_ / "PEQUENO.LP", lptest::LpContent(days(6000), events)).string();
    large_ = lptest::writeLp(folder_ / "GRANDE.LP", lptest::LpContent(days(60000), events)).string();
  }
  lptest::TempDir folder_;
  std::string thirtyYears_, small_, large_;
};

// A function-local static writes the files on first use. The temporary folder then lives until the
// process exits, so every benchmark shares the same files.
const BenchFiles& files() {
  static const BenchFiles f;
  return f;
}

// A file open in the editor's grid, as the window holds it.
struct OpenGrid {
  // Opens the file and loads its header before the view and model are used. ok is false if either
  // step fails, but the refresh still runs, so callers must check ok before drawing.
  explicit OpenGrid(const std::string& path, bool nominal = false) {
    file.AbreArquivo(path, store::TArquivoDeSerie::Access::ReadOnly);
    ok = file.Aberto && file.LoadHeader();
    view.setNominal(nominal);
    model.refresh();
  }
  // Members are built in declaration order: the view takes the file and the model takes the view,
  // so moving them would bind to objects not yet constructed.
  store::TArquivoDeSerie file;
  store::editor::SeriesView view{file};
  lpforge::GridModel model{view};
  bool ok = false;
};

// Requests every cell of the last kScreenRows rows, from row rowCount - 40 up to rowCount - 1. It
// assumes the model has at least kScreenRows rows.
void drawLastScreen(lpforge::GridModel& model, benchmark::State& state) {
  const int rows = model.rowCount();
  for (int r = rows - kScreenRows; r < rows; ++r)
    for (int c = 0; c < store::editor::kColumnCount; ++c) benchmark::DoNotOptimize(model.index(r, c).data());
  (void)state;
}

// The model is refreshed only once, in OpenGrid, with nominal values on. The loop therefore times
// cell requests alone.
void BM_GridScreenful(benchmark::State& state) {
  OpenGrid grid(files().thirtyYears_, true);
  // Skipping before the loop marks the run as failed, and the ratio reporter then leaves it out.
  if (!grid.ok) return state.SkipWithError(grid.file.errorText().c_str());
  for (auto _ : state) drawLastScreen(grid.model, state);
  state.SetItemsProcessed(state.iterations() * kScreenRows * store::editor::kColumnCount);
}
BENCHMARK(BM_GridScreenful);

// The first paint after a change: the block read and the factors come first.
void BM_GridScreenfulAfterChange(benchmark::State& state) {
  OpenGrid grid(files().thirtyYears_, true);
  if (!grid.ok) return state.SkipWithError(grid.file.errorText().c_str());
  for (auto _ : state) {
    // Refreshing inside the timed loop makes each iteration pay the refresh as well as the draw.
    grid.model.refresh();
    drawLastScreen(grid.model, state);
  }
  state.SetItemsProcessed(state.iterations() * kScreenRows * store::editor::kColumnCount);
}
BENCHMARK(BM_GridScreenfulAfterChange);

// The same 400 cells formatted in a plain loop from decoded records and their factors.
void BM_PlainFormatting(benchmark::State& state) {
  // Nominal values are off here; the factors are fetched below and applied by hand, so the loop
  // does the same arithmetic as the grid.
  OpenGrid grid(files().thirtyYears_);
  if (!grid.ok) return state.SkipWithError(grid.file.errorText().c_str());
  store::TArquivoDeSerie& file = grid.file;
  std::vector<store::TRegistroLP> records;
  // Reads the last 40 records, numbered from 1: with 7,500 records it reads records 7,461 to
  // 7,500.
  file.readRecords(file.NumRegistros - kScreenRows + 1, kScreenRows, records);
  std::vector<double> factors;
  // The factors are looked up once, before the clock runs, so only formatting is timed.
  for (const auto& r : records) factors.push_back(file.PegaFatorDeNominalizacao(r.Data));
  const auto separators = store::programSeparators();
  std::string cell;
  for (auto _ : state) {
    for (std::size_t k = 0; k < records.size(); ++k) {
      const auto& r = records[k];
      const double f = factors[k];
      cell.clear();
      // The row-number cell uses the same numbering, so k = 0 writes "7461".
      cell += std::to_string(file.NumRegistros - kScreenRows + 1 + static_cast<int>(k));
      benchmark::DoNotOptimize(cell.data());
      cell.clear();
      store::editor::appendDayText(cell, r.Data);
      benchmark::DoNotOptimize(cell.data());
      // With the row number and day cells before these five prices, and the trade count, volume
      // and factor after them, each row makes ten cells.
      for (const float price : {r.Fechamento, r.Maximo, r.Minimo, r.Abertura, r.Medio}) {
        cell.clear();
        store::editor::appendPrice(cell, 8, price * f, separators.decimal);
        benchmark::DoNotOptimize(cell.data());
      }
      cell = std::to_string(r.NumNeg);
      benchmark::DoNotOptimize(cell.data());
      cell = platform::formatGrouped(r.Volume, 2, separators.decimal, separators.thousands, 8);
      benchmark::DoNotOptimize(cell.data());
      cell.clear();
      // The last cell is the factor itself, formatted like a price.
      store::editor::appendPrice(cell, 8, f, separators.decimal);
      benchmark::DoNotOptimize(cell.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kScreenRows * store::editor::kColumnCount);
}
BENCHMARK(BM_PlainFormatting);

// Each iteration times opening the file, loading its header, refreshing the model, drawing and
// closing. A failed open skips the run and leaves the loop.
void openAndDraw(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    OpenGrid grid(path);
    if (!grid.ok) return state.SkipWithError(grid.file.errorText().c_str());
    drawLastScreen(grid.model, state);
    grid.file.FechaArquivo();
  }
}

void BM_OpenAndDrawLast6000(benchmark::State& state) { openAndDraw(state, files().small_); }
BENCHMARK(BM_OpenAndDrawLast6000);

// main divides this result by the 6,000-record one. With ten times the records, a ratio near 10
// would mean the cost grows with the file's length.
void BM_OpenAndDrawLast60000(benchmark::State& state) { openAndDraw(state, files().large_); }
BENCHMARK(BM_OpenAndDrawLast60000);

}  // namespace

// The options are left at their defaults, so every ratio compares CPU time per iteration.
int main(int argc, char** argv) {
  return lpbench::runWithRatios(
      argc, argv,
      {{"grid screenful / plain formatting", "BM_GridScreenful", "BM_PlainFormatting"},
       {"first paint after a change / plain formatting", "BM_GridScreenfulAfterChange", "BM_PlainFormatting"},
       {"open and draw: 60,000 / 6,000 records", "BM_OpenAndDrawLast60000", "BM_OpenAndDrawLast6000"}});
}
