/*
 * Builds fixtures for the report tests: two-colour images, numbered sample items and reports, and
 * hand-made pieces of the report file layout. The layout pieces let tests spell expected bytes
 * without calling the writer.
 */
#include "tests/assetreport/report_fixture.h"

namespace lptest {

// Columns below width / 2 take `left`; for a width of 7, columns 0 to 2 are left and columns 3 to
// 6 are right.
QImage twoColourImage(int width, int height, QRgb left, QRgb right, QImage::Format format) {
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? left : right);
  return image;
}

// Texts derive from k, so item 1 has Suporte "11,50" and Resistencia "21,75"; the trend cycles 1,
// 2, 3, 0 as k counts up from 1.
assetreport::TItemAssetReport sampleItem(int k) {
  assetreport::TItemAssetReport item;
  const std::string n = std::to_string(k);
  item.Grafico = assetreport::ReportPicture::fromImage(twoColourImage(80, 60, qRgb(0, 0, 255), qRgb(255, 255, 0)), 24);
  item.CodAtivo = "ATV" + n;
  item.NomeAtivo = "Ativo " + n;
  item.Suporte = "1" + n + ",50";
  item.Resistencia = "2" + n + ",75";
  item.Comentario = "Comentario do ativo " + n + "\r\n";
  item.Tendencia = k % 4;
  return item;
}

assetreport::TAssetReportDB sampleReport(int items) {
  assetreport::TAssetReportDB report;
  for (int k = 1; k <= items; ++k) report.Add(sampleItem(k));
  return report;
}

// Low byte first: 300 gives the bytes 2C 01 00 00.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>(v >> 24)};
}

// The length takes one byte, so names longer than 255 bytes cannot be spelled this way.
std::string raeName(const std::string& name) { return static_cast<char>(name.size()) + name; }

std::string raeHeader(std::uint32_t items) { return std::string("Tv\0\0", 4) + le32(items); }

}  // namespace lptest
