// The report of 100 items with 800 x 600 pictures: its PDF against a plain
// libharu loop that puts the same pictures, already decoded, on blank pages;
// and loading its ".RAE" against reading the file's bytes and decoding the
// same BMPs. (The peak memory of a PDF run is the command line's, measured
// apart: this process also holds the pictures of the baselines.)
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_pdf.h"
#include "bench/ratio_reporter.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace {

// Every item's chart is 800 by 600, and the plain loop uses the same sizes for its raw images.
constexpr int kItems = 100;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A price chart: grid, bars and a line that wanders differently for each item.
QImage chart(int seed) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QColor(220, 220, 220));
  for (int x = 0; x < kWidth; x += 40) p.drawLine(x, 0, x, kHeight);
  for (int y = 0; y < kHeight; y += 40) p.drawLine(0, y, kWidth, y);
  // The price starts 300 pixels from the top and drifts by sine and cosine terms seeded per item,
  // so each chart differs.
  double price = 300;
  QPointF last(0, price);
  for (int x = 0; x < kWidth; x += 4) {
    price += std::sin(x * 0.05 + seed) * 6 + std::cos(x * 0.013 * (seed % 7 + 1)) * 4;
    // These are y values, so low lies 10 to 22 pixels below the price and high 10 to 20 above it.
    const double low = price + 10 + (x * seed) % 13, high = price - 10 - (x + seed) % 11;
    p.setPen(QColor(0, 90, 160));
    p.drawLine(QPointF(x, low), QPointF(x, high));
    p.setPen(QPen(QColor(230, 120, 0), 2));
    p.drawLine(last, QPointF(x, price));
    last = QPointF(x, price);
    // When price*7+seed is not negative, the bar's top sits up to 89 pixels above the bottom edge,
    // and its 90-pixel height runs past the image.
    p.fillRect(QRectF(x, kHeight - (static_cast<int>(price * 7 + seed) % 90), 3, 90), QColor(120, 160, 120));
  }
  return image;
}

class Data {
 public:
  // Built on first use, before any timed loop begins, so the charts, raw pixels and RAE file are
  // never part of a measurement.
  static const Data& get() {
    static const Data data;
    return data;
  }
  assetreport::TAssetReportDB report;
  std::vector<std::string> rgb;  // each picture as packed RGB rows, for the plain loop
  std::vector<std::string> bmps;
  std::filesystem::path raeFile;
  lptest::TempDir dir{"assetreport_bench_"};

 private:
  Data() {
    for (int i = 0; i < kItems; ++i) {
      const QImage image = chart(i);
      assetreport::TItemAssetReport item;
      item.Grafico = assetreport::ReportPicture::fromImage(image, 24);
      item.CodAtivo = "ATV" + std::to_string(i);
      item.NomeAtivo = "Ativo número " + std::to_string(i);
      item.Suporte = "10,50";
      item.Resistencia = "12,75";
      item.Comentario = "Rompeu a resistência com volume; próximo alvo em 12,75.\r\nStop abaixo do suporte.\r\n";
      item.Tendencia = i % 4;
      // Keeps the item's own BMP so the baseline decodes the same pictures that the report holds.
      bmps.push_back(item.Grafico.bmp());
      const QImage packed = image.convertToFormat(QImage::Format_RGB888);
      std::string bytes;
      // Copies only width*3 bytes of each row, which drops any padding at the end of a Qt
      // scanline, so the pixels are tightly packed for libharu.
      for (int y = 0; y < packed.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(packed.constScanLine(y)), kWidth * 3);
      rgb.push_back(std::move(bytes));
      report.Add(std::move(item));
    }
    raeFile = dir / "bench.RAE";
    // The RAE file is written once here and only read by the benchmarks.
    assetreport::saveReport(raeFile, report);
  }
};

void BM_ReportPdf(benchmark::State& state) {
  const Data& data = Data::get();
  // Each iteration overwrites report.pdf; its size after the loop becomes the pdf_MB counter,
  // counted in millions of bytes.
  for (auto _ : state) assetreport::writeReportPdf(data.report, data.dir / "report.pdf", "report");
  state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(data.dir / "report.pdf")) / 1e6;
}

// Any libharu error aborts the process.
void haruError(HPDF_STATUS, HPDF_STATUS, void*) { std::abort(); }

void BM_PlainHaruLoop(benchmark::State& state) {
  const Data& data = Data::get();
  const std::string file = (data.dir / "plain.pdf").string();
  for (auto _ : state) {
    HPDF_Doc pdf = HPDF_New(&haruError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    for (const std::string& rgb : data.rgb) {
      HPDF_Page page = HPDF_AddPage(pdf);
      HPDF_Page_SetWidth(page, 600);
      HPDF_Page_SetHeight(page, 700);
      // Raw 8-bit RGB read straight from the packed strings, so no decoding happens inside the
      // loop.
      HPDF_Image image = HPDF_LoadRawImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(rgb.data()), kWidth, kHeight,
                                                  HPDF_CS_DEVICE_RGB, 8);
      // Each picture is drawn at 356 by 265, scaled down from 800 by 600, on a 600 by 700 page.
      HPDF_Page_DrawImage(page, image, 42, 394, 356, 265);
    }
    HPDF_SaveToFile(pdf, file.c_str());
    HPDF_Free(pdf);
  }
}

void BM_LoadRae(benchmark::State& state) {
  const Data& data = Data::get();
  for (auto _ : state) {
    assetreport::TAssetReportDB report;
    // Each iteration loads into a fresh report, and its Count is passed to DoNotOptimize so the
    // load is not optimized away.
    assetreport::loadReport(data.raeFile, report);
    benchmark::DoNotOptimize(report.Count());
  }
}

void BM_ReadBytesAndDecodeBmps(benchmark::State& state) {
  const Data& data = Data::get();
  for (auto _ : state) {
    platform::File in;
    in.open(data.raeFile, platform::OpenMode::Read);
    // The whole RAE file is read into memory, and then each item's BMP is decoded: together they
    // form the baseline for loading.
    std::string bytes(static_cast<std::size_t>(in.size()), '\0');
    in.readExact(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    for (const std::string& bmp : data.bmps) {
      QImage image;
      image.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
      benchmark::DoNotOptimize(image.constBits());
    }
  }
}

void configure(benchmark::internal::Benchmark* b) {
  // Each run times a single pass of the benchmark's loop, reported in milliseconds.
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  lpbench::MinOfRepetitions(b);
}

BENCHMARK(BM_ReportPdf)->Apply(configure);
BENCHMARK(BM_PlainHaruLoop)->Apply(configure);
BENCHMARK(BM_LoadRae)->Apply(configure);
BENCHMARK(BM_ReadBytesAndDecodeBmps)->Apply(configure);

}  // namespace

int main(int argc, char** argv) {
  // Two ratios are asked for, each with a label, a benchmark and its baseline.
  return lpbench::runWithRatios(
      argc, argv,
      {{"report PDF / plain libharu loop", "BM_ReportPdf", "BM_PlainHaruLoop"},
       {"RAE load / bytes read and BMPs decoded", "BM_LoadRae", "BM_ReadBytesAndDecodeBmps"}});
}
