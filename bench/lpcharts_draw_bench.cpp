// The multichart over 20 daily series of 1,750 periods: loading alone (load, a
// walk over the items, free), the whole drawing without painting (load, base,
// rescale, points handed to the chart, axes and titles), and one offscreen paint
// at 1000 x 700. The drawing should cost at most ten times the loading.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QChart>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/lpcharts/chart_drawing.h"
#include "apps/lpcharts/multi_chart.h"
#include "bench/ratio_reporter.h"
#include "store/calendar.h"
#include "store/series/serie_lp.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSeries = 20;
constexpr int kPeriods = 1750;
// Each file holds 2,000 business days, but NumDias loads only the last 1,750 periods.
constexpr int kBusinessDays = 2000;

// Twenty series written once per process in a private folder.
class BenchFiles {
 public:
  BenchFiles() : folder_("lpcharts_draw_bench_") {
    for (int s = 0; s < kSeries; ++s) {
      std::vector<store::TRegistroLP> days;
      int businessDay = 0;
      // The loop walks calendar days, skipping non-business days, until 2,000 records are
      // collected.
      for (std::uint16_t day = store::CodificaData(2, 1, 2015); businessDay < kBusinessDays; ++day) {
        if (!store::DiaUtil(day)) continue;
        ++businessDay;
        // A different multiplier per series varies the shapes. The price ranges from 10 to
        // 34.9375, since 399/16 = 24.9375.
        const float price = 10.0f + static_cast<float>((businessDay * (s + 3)) % 400) / 16;
        days.push_back(lptest::lpDay(day, price, price + 0.5f, price - 0.5f, price));
      }
      lpcharts::SeriesChoice choice;
      choice.name = "S" + std::to_string(s);
      choice.definition.Arquivo = lptest::writeLp(folder_ / (choice.name + ".LP"), lptest::LpContent(days)).string();
      choice.definition.NumDias = kPeriods;
      choice.definition.TiraFeriados = true;
      choices_.push_back(choice);
    }
  }
  lptest::TempDir folder_;
  std::vector<lpcharts::SeriesChoice> choices_;
};

const BenchFiles& benchFiles() {
  static const BenchFiles files;
  return files;
}

void BM_LoadTwentySeries(benchmark::State& state) {
  const auto& files = benchFiles();
  for (auto _ : state) {
    double sum = 0;
    for (const lpcharts::SeriesChoice& choice : files.choices_) {
      store::TSerieLP series("", choice.definition);
      if (!series.Carrega()) {
        state.SkipWithError(series.errorText().c_str());
        return;
      }
      // Items are indexed from 1 to NumItens. Libera frees each series before the next one loads.
      for (int i = 1; i <= series.NumItens(); ++i) sum += series.Item(i)->Fechamento;
      series.Libera();
    }
    benchmark::DoNotOptimize(sum);
  }
  // Each pass counts 20 × 1,750 = 35,000 items.
  state.SetItemsProcessed(state.iterations() * kSeries * kPeriods);
}
BENCHMARK(BM_LoadTwentySeries)->Unit(benchmark::kMillisecond);

void BM_DrawTwentySeries(benchmark::State& state) {
  const auto& files = benchFiles();
  // The chart is set up once, and every pass draws into that same chart.
  QChart chart;
  lpcharts::setUpChart(chart);
  std::string error;
  for (auto _ : state) {
    if (!lpcharts::drawChart(chart, files.choices_, {}, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kSeries * kPeriods);
}
BENCHMARK(BM_DrawTwentySeries)->Unit(benchmark::kMillisecond);

void BM_PaintTwentySeries(benchmark::State& state) {
  const auto& files = benchFiles();
  QChart chart;
  lpcharts::setUpChart(chart);
  std::string error;
  // Drawing happens once, before the timed loop, so only the paint is timed.
  if (!lpcharts::drawChart(chart, files.choices_, {}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(lpcharts::chartImage(chart, QSize(1000, 700)).constBits());
}
BENCHMARK(BM_PaintTwentySeries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // With overwrite 0, an already set QT_QPA_PLATFORM wins. The QApplication exists before any
  // chart is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return lpbench::runWithRatios(argc, argv,
                                {{"drawing without painting / loading", "BM_DrawTwentySeries", "BM_LoadTwentySeries"},
                                 {"one paint / loading", "BM_PaintTwentySeries", "BM_LoadTwentySeries"}});
}
