// Loading a 30-year daily series (about 7,800 business days) daily, weekly and
// indexed, against a raw span read of every file each load touches. Counters
// are input records per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/series/parametros_da_serie.h"
#include "store/series/serie_lp.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts weekdays rather than records: every 25th weekday is skipped, so 7,800 - 312 = 7,488
// records are written.
constexpr int kBusinessDays = 7800;

// The series and its indexer, written once per process in a private folder.
class BenchFiles {
 public:
  BenchFiles() : folder_("series_load_bench_") {
    std::vector<store::TRegistroLP> series, indexer;
    int businessDay = 0;
    // The loop counts weekdays, including the skipped ones, until it reaches kBusinessDays.
    for (std::uint16_t day = store::CodificaData(2, 1, 1990); businessDay < kBusinessDays; ++day) {
      if (!store::DiaUtil(day)) continue;
      // About ten holidays a year.
      if (++businessDay % 25 == 0) continue;
      // The price repeats every 400 weekdays, rising by 1/16 each day from 10.0.
      const float price = 10.0f + static_cast<float>(businessDay % 400) / 16;
      series.push_back(lptest::lpDay(day, price - 0.25f, price + 0.5f, price - 0.5f, price, 1.0e6f + businessDay,
                                     static_cast<std::uint16_t>(businessDay)));
      // The indexer's fourth value grows by 0.001 per weekday: weekday 1,000 gives 2.0.
      indexer.push_back(lptest::lpDay(day, 1, 1.5f, 0.5f, 1.0f + static_cast<float>(businessDay) / 1000));
    }
    // The counts of records actually written, 7,488 per file, used for items processed.
    seriesRecords_ = static_cast<int>(series.size());
    indexerRecords_ = static_cast<int>(indexer.size());
    seriesPath_ = lptest::writeLp(folder_ / "ABCD4.LP", lptest::LpContent(series)).string();
    indexerPath_ = lptest::writeLp(folder_ / "IGPM.LP", lptest::LpContent(indexer)).string();
  }
  lptest::TempDir folder_;
  std::string seriesPath_;
  std::string indexerPath_;
  int seriesRecords_ = 0;
  int indexerRecords_ = 0;
};

// A function-local static writes both files once and keeps the folder until exit.
const BenchFiles& benchFiles() {
  static const BenchFiles a;
  return a;
}

// Reads records 1 through NumRegistros undecoded into bytes and throws with the file's error text
// if it reads fewer. Reusing bytes across calls keeps its capacity.
void readAll(const std::string& path, std::vector<unsigned char>& bytes) {
  store::TArquivoDeSerie lp;
  lp.AbreArquivo(path, store::TArquivoDeSerie::Access::ReadOnly);
  if (!lp.Aberto || lp.readRawRecords(1, lp.NumRegistros, bytes) != lp.NumRegistros)
    throw std::runtime_error(lp.errorText());
  lp.FechaArquivo();
}

void BM_RawReadOfSeries(benchmark::State& state) {
  const auto& a = benchFiles();
  std::vector<unsigned char> bytes;
  for (auto _ : state) {
    readAll(a.seriesPath_, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * a.seriesRecords_);
}
BENCHMARK(BM_RawReadOfSeries);

// The floor for the indexed load, which reads both files.
void BM_RawReadOfSeriesAndIndexer(benchmark::State& state) {
  const auto& a = benchFiles();
  std::vector<unsigned char> bytes;
  for (auto _ : state) {
    readAll(a.seriesPath_, bytes);
    readAll(a.indexerPath_, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * (a.seriesRecords_ + a.indexerRecords_));
}
BENCHMARK(BM_RawReadOfSeriesAndIndexer);

// The store's own decoding of the same span: what any load has to pay at least.
void BM_DecodedReadOfSeries(benchmark::State& state) {
  const auto& a = benchFiles();
  std::vector<store::TRegistroDia> records;
  for (auto _ : state) {
    store::TArquivoDeSerie lp;
    lp.AbreArquivo(a.seriesPath_, store::TArquivoDeSerie::Access::ReadOnly);
    // The run fails unless the decoded count equals the number of records written.
    if (lp.readDayRecords(1, lp.NumRegistros, records) != a.seriesRecords_) {
      state.SkipWithError(lp.errorText().c_str());
      return;
    }
    lp.FechaArquivo();
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * a.seriesRecords_);
}
BENCHMARK(BM_DecodedReadOfSeries);

// Builds, loads and frees a series in each iteration. Items count the input records read, not the
// items produced, so a weekly load is measured per daily record.
void load(benchmark::State& state, const store::ParametrosDaSerie& p, int recordsRead) {
  for (auto _ : state) {
    store::TSerieLP series("", p);
    if (!series.Carrega() || series.NumItens() == 0) {
      state.SkipWithError(series.errorText().c_str());
      return;
    }
    // Reading the item at index NumItens() keeps the load from being optimised away.
    benchmark::DoNotOptimize(series.Item(series.NumItens()));
    series.Libera();
  }
  state.SetItemsProcessed(state.iterations() * recordsRead);
}

void BM_LoadDaily(benchmark::State& state) {
  const auto& a = benchFiles();
  store::ParametrosDaSerie p;
  p.Arquivo = a.seriesPath_;
  // NumDias is 7,800, which is more than the 7,488 records written.
  p.NumDias = kBusinessDays;
  load(state, p, a.seriesRecords_);
}
BENCHMARK(BM_LoadDaily);

void BM_LoadWeekly(benchmark::State& state) {
  const auto& a = benchFiles();
  store::ParametrosDaSerie p;
  p.Arquivo = a.seriesPath_;
  // 7,800 / 5 = 1,560, but the items still count every daily record read.
  p.NumDias = kBusinessDays / 5;
  p.Periodicidade = store::kWeekly;
  load(state, p, a.seriesRecords_);
}
BENCHMARK(BM_LoadWeekly);

void BM_LoadIndexed(benchmark::State& state) {
  const auto& a = benchFiles();
  store::ParametrosDaSerie p;
  p.Arquivo = a.seriesPath_;
  p.ArquivoIndexador = a.indexerPath_;
  p.UsaIndexador = true;
  p.NumDias = kBusinessDays;
  // Counts both files: 7,488 + 7,488 = 14,976 records per iteration.
  load(state, p, a.seriesRecords_ + a.indexerRecords_);
}
BENCHMARK(BM_LoadIndexed);

}  // namespace

int main(int argc, char** argv) {
  // The default options apply, so every ratio compares CPU time per iteration.
  return lpbench::runWithRatios(
      argc, argv,
      {{"daily load / decoded span read", "BM_LoadDaily", "BM_DecodedReadOfSeries"},
       {"weekly load / decoded span read", "BM_LoadWeekly", "BM_DecodedReadOfSeries"},
       {"indexed load / decoded span read", "BM_LoadIndexed", "BM_DecodedReadOfSeries"},
       {"indexed load / raw read of both files", "BM_LoadIndexed", "BM_RawReadOfSeriesAndIndexer"},
       {"decoded span read / raw read", "BM_DecodedReadOfSeries", "BM_RawReadOfSeries"}});
}
