// The bulk export on 500 assets x 30 years x 3 fields, against the day-by-day
// reading it replaces (one file opening and binary search per asset and day) and
// against a bare loop that formats the same cells from values already in memory.
// Times are per cell, so the day-by-day path can run on one year of the same
// files (its cost per cell does not depend on the range); the ratios of the
// fastest CPU times per cell are printed after the table.
#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "apps/lpbulk/bulk_export.h"
#include "bench/ratio_reporter.h"
#include "store/calendar.h"
#include "store/formatters.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kAssets = 500;
constexpr int kYears = 30;
const std::uint16_t kFirstDay = store::CodificaData(2, 1, 1990);
const std::uint16_t kLastDay = store::CodificaData(31, 12, 2019);
const std::uint16_t kLastDayOfFirstYear = store::CodificaData(31, 12, 1990);
const std::vector<lpbulk::ValueItem> kItems = {lpbulk::ValueItem::Maximo, lpbulk::ValueItem::Minimo,
                                               lpbulk::ValueItem::Fechamento};

std::string code(int asset) { return "AT" + std::to_string(asset) + "4"; }

// One LP file per asset with a record on every business day, a few days missing.
class Data {
 public:
  static const Data& get() {
    static const Data data;
    return data;
  }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::vector<std::string> codes() const {
    std::vector<std::string> list;
    for (int a = 0; a < kAssets; ++a) list.push_back(code(a));
    return list;
  }

 private:
  Data() : dir_("lpbulk_bench_") {
    for (int a = 0; a < kAssets; ++a) {
      std::vector<store::TRegistroLP> days;
      for (int d = kFirstDay; d <= kLastDay; ++d) {
        if (!store::DiaUtil(static_cast<std::uint16_t>(d)) || (d + a) % 97 == 0) continue;
        const float close = 5.0f + static_cast<float>(a % 200) + static_cast<float>(d - kFirstDay) * 0.01f;
        days.push_back(lptest::lpDay(static_cast<std::uint16_t>(d), close, close * 1.02f, close * 0.98f, close,
                                     close * 12345.0f, static_cast<std::uint16_t>(d % 5000)));
      }
      lptest::writeLp(dir_ / (code(a) + ".LP"), lptest::LpContent(std::move(days)));
    }
  }
  lptest::TempDir dir_;
};

lpbulk::BulkExportRequest request(std::uint16_t lastDay) {
  lpbulk::BulkExportRequest r;
  r.lpDirectory = Data::get().dir().string() + "/";
  r.firstDay = kFirstDay;
  r.lastDay = lastDay;
  r.assetLines = Data::get().codes();
  r.items = kItems;
  return r;
}

std::int64_t cellsOf(std::uint16_t lastDay) {
  std::int64_t businessDays = 0;
  for (int d = kFirstDay; d <= lastDay; ++d) businessDays += store::DiaUtil(static_cast<std::uint16_t>(d));
  return businessDays * kAssets * static_cast<std::int64_t>(kItems.size());
}

// Discards the bytes, as the same sink for every path.
class CountingOutput : public lpbulk::TableOutput {
 public:
  bool write(std::string_view bytes) override {
    bytes_ += static_cast<std::int64_t>(bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    return true;
  }
  const std::string& errorText() const override { return noError_; }
  std::int64_t bytes_ = 0;

 private:
  std::string noError_;
};

// Writes rows the way the export does: chunks of about 64 KiB to the output.
class Rows {
 public:
  explicit Rows(lpbulk::TableOutput& out) : out_(out) { text_.reserve(1 << 17); }
  std::string& text() { return text_; }
  void end() {
    text_ += "\r\n";
    if (text_.size() >= (1 << 16)) flush();
  }
  void flush() {
    out_.write(text_);
    text_.clear();
  }

 private:
  lpbulk::TableOutput& out_;
  std::string text_;
};

void appendDay(std::string& text, std::uint16_t day) {
  char number[8];
  text.append(number, std::to_chars(number, number + sizeof number, day).ptr);
}

void finish(benchmark::State& state, std::int64_t cells) {
  state.counters["cells"] = static_cast<double>(cells);
  state.SetItemsProcessed(state.iterations() * cells);
}

void BM_BulkExport(benchmark::State& state) {
  const auto lastDay = static_cast<std::uint16_t>(state.range(0));
  const auto r = request(lastDay);
  for (auto _ : state) {
    CountingOutput out;
    lpbulk::BulkExportSummary summary;
    std::string error;
    if (!lpbulk::writeBulkTable(r, out, summary, error)) state.SkipWithError(error.c_str());
  }
  finish(state, cellsOf(lastDay));
}

void BM_BulkExportToFile(benchmark::State& state) {
  const auto r = request(kLastDay);
  const auto file = Data::get().dir() / "tabela.txt";
  for (auto _ : state) {
    lpbulk::BulkExportSummary summary;
    std::string error;
    if (!lpbulk::exportBulkTable(r, file, summary, error)) state.SkipWithError(error.c_str());
  }
  finish(state, cellsOf(kLastDay));
}

// The bare loop: the same cells from values decoded beforehand, same formatter, same sink.
void BM_FormattingLoop(benchmark::State& state) {
  std::vector<std::uint16_t> days;
  for (int d = kFirstDay; d <= kLastDay; ++d)
    if (store::DiaUtil(static_cast<std::uint16_t>(d))) days.push_back(static_cast<std::uint16_t>(d));
  // values[day][asset * 3 + item]; NaN where the file has no record of the day.
  const std::size_t perDay = kAssets * kItems.size();
  std::vector<float> values(days.size() * perDay, std::numeric_limits<float>::quiet_NaN());
  for (int a = 0; a < kAssets; ++a) {
    const auto records = lptest::readLp(Data::get().dir() / (code(a) + ".LP")).records;
    std::size_t i = 0;
    for (const auto& record : records) {
      while (i < days.size() && days[i] < record.Data) ++i;
      if (i == days.size() || days[i] != record.Data) continue;
      float* cell = &values[i * perDay + static_cast<std::size_t>(a) * kItems.size()];
      cell[0] = record.Maximo;
      cell[1] = record.Minimo;
      cell[2] = record.Fechamento;
    }
  }
  for (auto _ : state) {
    CountingOutput out;
    Rows rows(out);
    for (std::size_t i = 0; i < days.size(); ++i) {
      std::string& text = rows.text();
      appendDay(text, days[i]);
      for (std::size_t c = 0; c < perDay; ++c) {
        text += '\t';
        if (const float v = values[i * perDay + c]; v == v) store::formatValueInto(text, v);
      }
      rows.end();
    }
    rows.flush();
  }
  finish(state, static_cast<std::int64_t>(days.size() * perDay));
}

// The reading the export replaces: ValoresLPDoDia once per asset and business day.
void BM_DayByDay(benchmark::State& state) {
  const auto lastDay = static_cast<std::uint16_t>(state.range(0));
  store::DiretorioLP = Data::get().dir().string() + "/";
  const auto codes = Data::get().codes();
  for (auto _ : state) {
    CountingOutput out;
    Rows rows(out);
    for (int d = kFirstDay; d <= lastDay; ++d) {
      const auto day = static_cast<std::uint16_t>(d);
      if (!store::DiaUtil(day)) continue;
      std::string& text = rows.text();
      appendDay(text, day);
      for (const auto& asset : codes) {
        double open, high, low, close, trades, volume;
        const bool found = store::ValoresLPDoDia(asset, day, open, high, low, close, trades, volume) == store::kLpOk;
        for (const double v : {high, low, close}) {
          text += '\t';
          if (found) text += store::FormataValor(v);
        }
      }
      rows.end();
    }
    rows.flush();
  }
  finish(state, cellsOf(lastDay));
}

void configure(benchmark::internal::Benchmark* b, int iterations) {
  b->Unit(benchmark::kMillisecond)->Iterations(iterations);
  lpbench::MinOfRepetitions(b);
}

BENCHMARK(BM_BulkExport)->Arg(kLastDay)->Arg(kLastDayOfFirstYear)->Apply([](auto* b) { configure(b, 2); });
BENCHMARK(BM_BulkExportToFile)->Apply([](auto* b) { configure(b, 2); });
BENCHMARK(BM_FormattingLoop)->Apply([](auto* b) { configure(b, 2); });
BENCHMARK(BM_DayByDay)->Arg(kLastDayOfFirstYear)->Apply([](auto* b) { configure(b, 1); });

}  // namespace

int main(int argc, char** argv) {
  const std::string all = "BM_BulkExport/" + std::to_string(kLastDay);
  const std::string year = "BM_BulkExport/" + std::to_string(kLastDayOfFirstYear);
  const std::string dayByDay = "BM_DayByDay/" + std::to_string(kLastDayOfFirstYear);
  return lpbench::runWithRatios(
      argc, argv,
      {{"day-by-day / export, same year", dayByDay, year},
       {"day-by-day / export of 30 years", dayByDay, all},
       {"export / bare formatting loop, 30 years", all, "BM_FormattingLoop"},
       {"export to a file / bare formatting loop", "BM_BulkExportToFile", "BM_FormattingLoop"}},
      {lpbench::Clock::Cpu, "cells", "cell"});
}
