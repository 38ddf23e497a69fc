/*
 * Runs the asset report command line in-process with a fixed clock and captured output and message
 * streams. The tests check each refusal's exit status and message, the size limits that stop a PDF
 * before any file is written, how --add-item fills and appends items, and that --pdf writes the
 * same bytes as the window's PDF writer. Reports are made either through saveReport or byte by
 * byte with craftedReport and blankRle8Bmp, so the limits can be reached with small files.
 */
#include "apps/assetreport/command_line.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <sstream>

#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_pdf.h"
#include "platform/clock.h"
#include "tests/assetreport/report_fixture.h"
#include "tests/support/temp_dir.h"

namespace assetreport {
namespace {

class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock keeps any output that depends on the time the same on every run, so files can
    // be compared byte for byte.
    platform::setClockSource([] { return platform::LocalDateTime{2026, 3, 9, 14, 5, 30}; });
  }
  void TearDown() override { platform::setClockSource({}); }

  // Empties both streams so each check sees only this run's text, and puts the program name first
  // in the argument list.
  int run(QStringList arguments) {
    out_.str("");
    messages_.str("");
    arguments.prepend("assetreport");
    return runCommandLine(arguments, out_, messages_);
  }
  QString path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }

  lptest::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream messages_;
};

TEST_F(CommandLineTest, RefusesWhatItCannotRun) {
  saveReport(dir_ / "vazio.RAE", TAssetReportDB());
  saveReport(dir_ / "um.RAE", lptest::sampleReport(1));
  dir_.write("ruim.RAE", std::string("XXXX\0\0\0\0", 8));
  dir_.write("foto.bmp", "BM nothing");
  const struct {
    const char* name;
    QStringList arguments;
    int status;
    std::string message;
  } cases[] = {
      {"no mode", {}, kExitUsage, "dê --pdf ou --add-item"},
      {"both modes", {"--pdf", path("a.pdf"), "--add-item", path("um.RAE")}, kExitUsage, "dê --pdf ou --add-item"},
      {"unknown option", {"--pdff", "x"}, kExitUsage, "pdff"},
      {"pdf without a report", {"--pdf", path("a.pdf")}, kExitUsage, "--pdf pede um relatório"},
      {"pdf with two reports",
       {"--pdf", path("a.pdf"), path("um.RAE"), path("um.RAE")},
       kExitUsage,
       "--pdf pede um relatório"},
      {"item option with pdf",
       {"--pdf", path("a.pdf"), path("um.RAE"), "--code", "X"},
       kExitUsage,
       "--code só vale com --add-item"},
      {"trend out of range", {"--add-item", path("n.RAE"), "--trend", "4"}, kExitUsage, "--trend: \"4\""},
      {"trend not a number", {"--add-item", path("n.RAE"), "--trend", "alta"}, kExitUsage, "--trend: \"alta\""},
      {"text outside Windows-1252",
       {"--add-item", path("n.RAE"), "--name", QString::fromUtf8("Ativo \u4E2D")},
       kExitUsage,
       "Nome do ativo: o caractere \"\u4E2D\""},
      {"unreadable picture",
       {"--add-item", path("n.RAE"), "--picture", path("foto.bmp")},
       kExitUsage,
       "--picture: " + (dir_ / "foto.bmp").string()},
      {"missing picture",
       {"--add-item", path("n.RAE"), "--picture", path("nada.png")},
       kExitUsage,
       "--picture: " + (dir_ / "nada.png").string()},
      {"extra argument", {"--add-item", path("n.RAE"), path("um.RAE")}, kExitUsage, "argumento a mais"},
      {"missing report", {"--pdf", path("a.pdf"), path("nada.RAE")}, kExitFailure, (dir_ / "nada.RAE").string()},
      {"wrong signature",
       {"--pdf", path("a.pdf"), path("ruim.RAE")},
       kExitFailure,
       std::string(kSignatureError) + ": " + (dir_ / "ruim.RAE").string()},
      {"empty report", {"--pdf", path("a.pdf"), path("vazio.RAE")}, kExitFailure, "não tem itens"},
      {"adding to a damaged report", {"--add-item", path("ruim.RAE"), "--name", "X"}, kExitFailure, kSignatureError},
  };
  // Each case checks the exit status and that the messages contain its text. The checks after the
  // loop show that no refused run left a PDF or a new report behind, and that the damaged report
  // was not rewritten.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.arguments), c.status);
    EXPECT_NE(messages_.str().find(c.message), std::string::npos) << messages_.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "n.RAE"));
  EXPECT_EQ(lptest::TempDir::read(dir_ / "ruim.RAE"), std::string("XXXX\0\0\0\0", 8));
}

// A BMP of width x height in run-length-coded 8 bits whose data ends at once:
// a few bytes that decode to a whole picture.
std::string blankRle8Bmp(std::uint32_t width, std::uint32_t height) {
  using lptest::le32;
  // A 40-byte BMP info header: width, height, one plane, 8 bits per pixel, compression 1 (RLE8), 2
  // bytes of image data, no resolution, and a two-colour palette.
  const std::string info = le32(40) + le32(width) + le32(height) + std::string("\x01\0\x08\0", 4) + le32(1) + le32(2) +
                           le32(0) + le32(0) + le32(2) + le32(0);
  const std::string palette(8, '\0');
  const std::string data("\0\x01", 2);  // end of the picture
  // The 14-byte file header, the 40-byte info header and two 4-byte palette entries put the pixel
  // data at byte 62, which makes a 64-byte file.
  const std::uint32_t offset = 14 + 40 + 8;
  return "BM" + le32(offset + 2) + le32(0) + le32(offset) + info + palette + data;
}

// Items as the reader takes them; an item with no properties is its end byte alone.
std::string craftedReport(std::uint32_t count, const std::string& properties = "") {
  std::string bytes = lptest::raeHeader(count);
  // Each item is its properties followed by a zero byte, so an empty item costs one byte and
  // 100,000 of them stay small.
  for (std::uint32_t i = 0; i < count; ++i) bytes += properties + '\0';
  return bytes;
}

TEST_F(CommandLineTest, AReportBeyondWhatAPdfHoldsIsRefusedBeforeBuilding) {
  using lptest::le32;
  using lptest::raeName;
  // This 8000 × 8000 picture stays a few bytes on disk. Three of them decode to 3 × 8000 × 8000 ×
  // 3 = 576,000,000 bytes, which is the message's 549 MB counted in units of 2^20.
  const std::string chart = blankRle8Bmp(8000, 8000);
  // 3 << 20 is 3,145,728 characters, the count the message quotes, far past the 65535 a comment
  // box takes.
  const std::string comment(3 << 20, 'W');
  const struct {
    const char* name;
    std::string report;
    std::string says;
  } cases[] = {
      {"100,000 empty items", craftedReport(100000), "o relatório tem 100000 itens e um PDF leva até 2000"},
      {"one item past the bound", craftedReport(kMaxPdfItems + 1), "o relatório tem 2001 itens"},
      {"three charts of 8000 x 8000",
       craftedReport(3, raeName("Grafico.Data") + '\x0A' + le32(static_cast<std::uint32_t>(chart.size() + 4)) +
                            le32(static_cast<std::uint32_t>(chart.size())) + chart),
       "os gráficos do relatório ocupam 549 MB decodificados e um PDF leva até 512 MB"},
      {"a comment of 3 MB in one word",
       craftedReport(2, raeName("Comentario") + '\x0C' + le32(static_cast<std::uint32_t>(comment.size())) + comment),
       "item 1: comentário longo demais para a sua caixa (3145728 caracteres; até 65535)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("grande.RAE", c.report);
    dir_.write("antigo.pdf", "old");
    // Writing "old" into the target before each run shows that the refusal comes before the target
    // is touched.
    EXPECT_EQ(run({"--pdf", path("antigo.pdf"), path("grande.RAE")}), kExitFailure);
    EXPECT_NE(messages_.str().find("Erro na gravação do arquivo " + (dir_ / "antigo.pdf").string() + ": " + c.says),
              std::string::npos)
        << messages_.str();
    EXPECT_EQ(lptest::TempDir::read(dir_ / "antigo.pdf"), "old");
  }
}

TEST_F(CommandLineTest, AddsItemsAsTheItemDialogFillsThem) {
  // A report whose picture another writer laid out: its bytes must survive the append.
  QByteArray foreign;
  QBuffer buffer(&foreign);
  buffer.open(QIODevice::WriteOnly);
  lptest::twoColourImage(6, 4, qRgb(1, 2, 3), qRgb(4, 5, 6)).save(&buffer, "BMP");
  std::string error;
  TAssetReportDB existing = lptest::sampleReport(1);
  // fromBmp keeps the BMP as Qt wrote it, so the appends below must carry those bytes through
  // unchanged.
  existing.Items(0).Grafico = *ReportPicture::fromBmp(foreign.toStdString(), error);
  saveReport(dir_ / "r.RAE", existing);
  const std::string before = lptest::TempDir::read(dir_ / "r.RAE");

  const QImage opaque = lptest::twoColourImage(8, 6, qRgb(200, 0, 0), qRgb(0, 200, 0));
  ASSERT_TRUE(opaque.convertToFormat(QImage::Format_RGB888).save(path("opaca.bmp"), "BMP"));
  const QImage translucent =
      lptest::twoColourImage(8, 6, qRgba(200, 0, 0, 255), qRgba(0, 0, 200, 100), QImage::Format_ARGB32);
  ASSERT_TRUE(translucent.save(path("alfa.png"), "PNG"));

  ASSERT_EQ(run({"--add-item", path("r.RAE"), "--code", QString::fromUtf8("petr4ção"), "--name", "Petrobras pn",
                 "--support", "abaixo de 30", "--resistance", "34,50 alvo", "--trend", "1", "--comment",
                 "linha 1\nlinha 2\n", "--picture", path("opaca.bmp")}),
            0)
      << messages_.str();
  ASSERT_EQ(run({"--add-item", path("r.RAE"), "--picture", path("alfa.png")}), 0) << messages_.str();

  TAssetReportDB report;
  loadReport(dir_ / "r.RAE", report);
  ASSERT_EQ(report.Count(), 3u);
  EXPECT_EQ(report.Items(0), existing.Items(0));
  // Past the first 8 bytes, the old file is a byte-for-byte prefix of the new one, so appending
  // rewrote nothing after them.
  EXPECT_EQ(lptest::TempDir::read(dir_ / "r.RAE").substr(8, before.size() - 8), before.substr(8));

  const TItemAssetReport& item = report.Items(1);
  // Code, support and resistance are upper-cased, accented letters included, while the name is
  // kept as given; the comment's line ends become CR LF.
  EXPECT_EQ(item.CodAtivo, "PETR4ÇÃO");
  EXPECT_EQ(item.NomeAtivo, "Petrobras pn");
  EXPECT_EQ(item.Suporte, "ABAIXO DE 30");
  EXPECT_EQ(item.Resistencia, "34,50 ALVO");
  EXPECT_EQ(item.Tendencia, 1);
  EXPECT_EQ(item.Comentario, "linha 1\r\nlinha 2\r\n");
  // Byte 28 of a BMP holds its bits per pixel: 24 for the opaque picture here, 32 for the
  // translucent PNG below.
  EXPECT_EQ(static_cast<unsigned char>(item.Grafico.bmp()[28]), 24);
  EXPECT_EQ(item.Grafico.image().pixel(7, 5), qRgb(0, 200, 0));

  const TItemAssetReport& bare = report.Items(2);
  // An item added with only --picture gets no trend and an empty name.
  EXPECT_EQ(bare.Tendencia, kNoTrend);
  EXPECT_TRUE(bare.NomeAtivo.empty());
  EXPECT_EQ(static_cast<unsigned char>(bare.Grafico.bmp()[28]), 32);
}

TEST_F(CommandLineTest, WritesThePdfTheWindowWrites) {
  saveReport(dir_ / "r.RAE", lptest::sampleReport(3));
  // Three items make two pages, as the message reports.
  ASSERT_EQ(run({"--pdf", path("cli.pdf"), path("r.RAE")}), 0) << messages_.str();
  writeReportPdf(lptest::sampleReport(3), dir_ / "direct.pdf", "r");
  // The command's PDF matches writeReportPdf's output for the title "r", the report file's stem.
  EXPECT_EQ(lptest::TempDir::read(dir_ / "cli.pdf"), lptest::TempDir::read(dir_ / "direct.pdf"));
  EXPECT_NE(messages_.str().find("(3 itens, 2 páginas)"), std::string::npos) << messages_.str();
}

}  // namespace
}  // namespace assetreport
