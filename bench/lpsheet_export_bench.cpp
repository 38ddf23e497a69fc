// The two exports of the spreadsheet wizard over 60 series with 20 years of
// business days each: the workbook lines every weekday up with every series and
// should stay linear in days x series; Metastock writes the last bars of each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "store/calendar.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"
#include "xls/xls_file.h"

namespace {

constexpr int kSeries = 60;
const std::uint16_t kFirstDay = store::CodificaData(2, 1, 2000);
const std::uint16_t kToday = store::CodificaData(30, 12, 2019);

class Data {
 public:
  static const Data& get() {
    static const Data data;
    return data;
  }
  std::vector<std::string> series(int count) const { return {paths_.begin(), paths_.begin() + count}; }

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
  for (auto _ : state) benchmark::DoNotOptimize(lpsheet::ExportMetastock(r, '/'));
  state.SetItemsProcessed(state.iterations() * kSeries * state.range(0));
}
BENCHMARK(BM_ExportMetastock)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
