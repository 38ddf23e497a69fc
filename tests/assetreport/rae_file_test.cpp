/*
 * Checks the report file codec in both directions. encodeReport and decodeReport are held to
 * hand-built byte strings, loadReport is held to a table of damaged files, and saveReport is held
 * to round trips through a temporary directory. Expected bytes are assembled with the fixture's
 * le32, raeName and raeHeader rather than by the writer, so any change in the writer's output
 * shows up as a byte mismatch. Every table-driven test runs its cases under SCOPED_TRACE so a
 * failure names its case. The failed-save test sets platform::FileFaults and clears it before
 * reading the file back.
 */
#include "apps/assetreport/rae_file.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "platform/file.h"
#include "tests/assetreport/report_fixture.h"
#include "tests/support/temp_dir.h"

namespace assetreport {
namespace {

using lptest::le32;
using lptest::raeHeader;
using lptest::raeName;

// A trend property is its name, then a one-byte type tag, then the value bytes as given; for
// example, trend(2, "\xFF") is a trend of -1 held in one byte.
std::string trend(char tag, const std::string& value) { return raeName("Tendencia") + tag + value; }
// A single zero byte; every expected item ends with it, right after its last property.
const std::string kEnd(1, '\0');

// Builds an item with exactly one text field set, chosen by member pointer, plus a trend; every
// other field keeps its default value.
TItemAssetReport itemWith(std::string TItemAssetReport::*field, std::string text, std::int32_t tendencia = 0) {
  TItemAssetReport item;
  item.*field = std::move(text);
  item.Tendencia = tendencia;
  return item;
}

// Items are added in vector order, so Items(0) is the first one given.
TAssetReportDB reportOf(std::vector<TItemAssetReport> items) {
  TAssetReportDB report;
  for (auto& item : items) report.Add(std::move(item));
  return report;
}

// The cases pin the writer's choices. An empty text is left out entirely, so "no trend" writes
// only the trend. A trend of 0 is still written. The trend takes one, two or four bytes by its
// value: 300 is 0x012C, stored low byte first as 2C 01. ASCII text longer than 255 bytes gets a
// four-byte length. The two non-ASCII cases expect a UTF-8 byte count (11 for 10 characters) and a
// UTF-16 unit count (2 for 4 bytes) respectively.
TEST(RaeFile, WritesAndReadsTheGoldenBytes) {
  const std::string comment300(300, 'c');
  const std::string accented = "Petr\xC3\xB3leo X";  // 10 characters, 11 bytes
  const struct {
    const char* name;
    TAssetReportDB report;
    std::string bytes;
  } cases[] = {
      {"empty report", {}, std::string("\x54\x76\x00\x00\x00\x00\x00\x00", 8)},
      {"name ABCD, trend 1", reportOf({itemWith(&TItemAssetReport::NomeAtivo, "ABCD", 1)}),
       raeHeader(1) +
           "\x09NomeAtivo\x06\x04"
           "ABCD"
           "\x09Tendencia\x02\x01" +
           kEnd},
      {"no trend", reportOf({itemWith(&TItemAssetReport::CodAtivo, "", -1)}), raeHeader(1) + trend(2, "\xFF") + kEnd},
      {"trend in 16 bits", reportOf({itemWith(&TItemAssetReport::CodAtivo, "", 300)}),
       raeHeader(1) + trend(3, "\x2C\x01") + kEnd},
      {"trend in 32 bits", reportOf({itemWith(&TItemAssetReport::CodAtivo, "", -70000)}),
       raeHeader(1) + trend(4, le32(static_cast<std::uint32_t>(-70000))) + kEnd},
      {"300 ASCII characters", reportOf({itemWith(&TItemAssetReport::Comentario, comment300)}),
       raeHeader(1) + raeName("Comentario") + '\x0C' + le32(300) + comment300 + trend(2, std::string(1, '\0')) + kEnd},
      {"one accent in 10 characters", reportOf({itemWith(&TItemAssetReport::Suporte, accented)}),
       raeHeader(1) + raeName("Suporte") + '\x14' + le32(11) + accented + trend(2, std::string(1, '\0')) + kEnd},
      {"only two-byte letters", reportOf({itemWith(&TItemAssetReport::Resistencia, "\xC3\x81\xC3\x89")}),
       raeHeader(1) + raeName("Resistencia") + '\x12' + le32(2) + std::string("\xC1\x00\xC9\x00", 4) +
           trend(2, std::string(1, '\0')) + kEnd},
      {"every text in order, two items",
       reportOf({[] {
                   // Sets every text field so the expected bytes fix the order the writer emits
                   // them: CodAtivo, NomeAtivo, Suporte, Resistencia, Comentario, then Tendencia
                   // last.
                   TItemAssetReport item;
                   item.CodAtivo = "PETR4";
                   item.NomeAtivo = "P";
                   item.Suporte = "S";
                   item.Resistencia = "R";
                   // The CR LF pair is stored as two plain bytes inside the one-byte-length form.
                   item.Comentario = "abc\r\n";
                   item.Tendencia = 3;
                   return item;
                 }(),
                 TItemAssetReport()}),
       raeHeader(2) + raeName("CodAtivo") + "\x06\x05PETR4" + raeName("NomeAtivo") + "\x06\x01P" + raeName("Suporte") +
           "\x06\x01S" + raeName("Resistencia") + "\x06\x01R" + raeName("Comentario") +
           "\x06\x05"
           "abc\r\n" +
           trend(2, "\x03") + kEnd + trend(2, std::string(1, '\0')) + kEnd},
  };
  // Each case must hold both ways: encoding the report gives exactly the bytes, and decoding those
  // bytes gives back an equal report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeReport(c.report), c.bytes);
    EXPECT_EQ(decodeReport(c.bytes, "golden.RAE"), c.report);
  }
}

// The decoder must accept layouts the writer never produces: names compared without regard to
// case, properties in any order, properties missing or repeated, and single-byte strings converted
// to UTF-8.
TEST(RaeFile, ReadsWhatOlderAndOtherWritersLeave) {
  const struct {
    const char* name;
    std::string item;
    TItemAssetReport expected;
  } cases[] = {
      {"short and long strings read as Windows-1252",
       raeName("NomeAtivo") +
           "\x06\x03"
           "A\xE7\x80" +
           raeName("Suporte") + '\x0C' + le32(2) + "\xC9x",
       [] {
         TItemAssetReport item;
         // The expected texts are UTF-8 conversions of the file's bytes, so NomeAtivo grows from
         // three bytes in the file to six in memory.
         item.NomeAtivo = "A\xC3\xA7\xE2\x82\xAC";
         item.Suporte = "\xC3\x89x";
         return item;
       }()},
      {"UTF-16 outside the code page", raeName("CodAtivo") + '\x12' + le32(1) + std::string("\x2D\x4E", 2),
       itemWith(&TItemAssetReport::CodAtivo, "\xE4\xB8\xAD")},
      {"any order, names in any case, trend in 32 bits",
       raeName("tendencia") + '\x04' + le32(2) + raeName("CODATIVO") + "\x06\x01Z",
       itemWith(&TItemAssetReport::CodAtivo, "Z", 2)},
      {"absent properties keep their start values", "", TItemAssetReport()},
      {"a repeated property keeps its last value",
       raeName("Suporte") +
           "\x06\x01"
           "A" +
           raeName("Suporte") +
           "\x06\x01"
           "B",
       itemWith(&TItemAssetReport::Suporte, "B")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is wrapped in a one-item header and a closing zero byte, followed by extra bytes
    // the decoder must ignore.
    const TAssetReportDB report = decodeReport(raeHeader(1) + c.item + kEnd + "trailing bytes", "old.RAE");
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_EQ(report.Items(0), c.expected);
  }
}

// A picture property carries a block size and then the BMP's own size and bytes; a well-formed
// block is the BMP size plus 4, the four bytes of that inner size.
std::string pictureProperty(std::uint32_t blockSize, std::uint32_t bmpSize, const std::string& bmp) {
  return raeName("Grafico.Data") + '\x0A' + le32(blockSize) + le32(bmpSize) + bmp;
}

// Each damaged file must be refused with the signature message, the path and, unless the signature
// itself is wrong, a reason. A count of 0xFFFFFFFF is read as signed -1, and a count of 1000000 is
// refused because eight bytes cannot hold that many items. The last case overwrites BMP offsets 18
// and 22, the info header's width and height, to claim 1000000 x 1000000 pixels.
TEST(RaeFile, RefusesDamagedFilesAndKeepsTheOpenReport) {
  const std::string bmp = ReportPicture::fromImage(lptest::twoColourImage(4, 2, qRgb(1, 2, 3), qRgb(4, 5, 6))).bmp();
  // A valid two-item file; cutting its last 20 bytes leaves an item unfinished.
  const std::string good = encodeReport(lptest::sampleReport(2));
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"wrong signature", "Tw\0\0" + le32(0), nullptr},
      {"shorter than a signature", "Tv", nullptr},
      {"truncated item", good.substr(0, good.size() - 20), "fim do arquivo"},
      {"no count", raeHeader(0).substr(0, 6), "fim do arquivo"},
      {"negative count", raeHeader(static_cast<std::uint32_t>(-1)), "número de itens inválido (-1)"},
      {"count beyond the bytes", raeHeader(1000000), "número de itens inválido (1000000)"},
      {"unknown property", raeHeader(1) + raeName("Cor") + "\x06\x01x" + kEnd, "propriedade desconhecida \"Cor\""},
      {"string past the end", raeHeader(1) + raeName("NomeAtivo") + '\x0C' + le32(0x7FFFFFFF) + "abc",
       "passa do fim do arquivo"},
      {"UTF-16 past the end", raeHeader(1) + raeName("NomeAtivo") + '\x12' + le32(3) + "abcd",
       "passa do fim do arquivo"},
      {"integer for a string", raeHeader(1) + raeName("NomeAtivo") + "\x02\x01" + kEnd, "tipo inválido para NomeAtivo"},
      {"string for the trend", raeHeader(1) + raeName("Tendencia") + "\x06\x01x" + kEnd,
       "tipo inválido para Tendencia"},
      {"picture size not the block's less 4",
       raeHeader(1) +
           pictureProperty(static_cast<std::uint32_t>(bmp.size() + 4), static_cast<std::uint32_t>(bmp.size() - 1),
                           bmp) +
           kEnd,
       "não confere"},
      {"picture block too small", raeHeader(1) + pictureProperty(2, 0, "") + kEnd, "figura sem tamanho"},
      {"picture that is no BMP", raeHeader(1) + pictureProperty(8, 4, "BMxx") + kEnd, "figura ilegível"},
      {"picture larger than any memory",
       raeHeader(1) +
           pictureProperty(static_cast<std::uint32_t>(bmp.size() + 4), static_cast<std::uint32_t>(bmp.size()),
                           bmp.substr(0, 18) + le32(1000000) + le32(1000000) + bmp.substr(26)) +
           kEnd,
       "figura ilegível"},
  };
  lptest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.write("ruim.RAE", c.bytes);
    TAssetReportDB open = lptest::sampleReport(1);
    try {
      loadReport(file, open);
      FAIL() << "accepted";
    } catch (const EReportError& e) {
      const std::string text = e.what();
      // The message must start with the signature text and path; the two bad-signature cases must
      // be exactly that, and the rest must add their reason after it.
      EXPECT_EQ(text.rfind(std::string(kSignatureError) + ": " + file.string(), 0), 0u) << text;
      if (c.reason)
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
      else
        EXPECT_EQ(text, std::string(kSignatureError) + ": " + file.string());
    }
    // A refused load must leave the caller's report exactly as it was.
    EXPECT_EQ(open, lptest::sampleReport(1));
  }
}

// A picture's BMP bytes must survive save, load and save again unchanged, for 24-, 32- and 8-bit
// images and for a BMP from Qt's own encoder.
TEST(RaeFile, PicturesKeepTheirPixelFormatAndBytes) {
  QImage alpha = lptest::twoColourImage(7, 5, qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 128), QImage::Format_ARGB32);
  QImage indexed =
      lptest::twoColourImage(9, 3, qRgb(0, 0, 0), qRgb(255, 255, 255)).convertToFormat(QImage::Format_Indexed8);
  // A BMP as another writer lays it out (resolution fields, 24 bits).
  QByteArray foreign;
  QBuffer buffer(&foreign);
  buffer.open(QIODevice::WriteOnly);
  lptest::twoColourImage(5, 3, qRgb(9, 8, 7), qRgb(1, 2, 3))
      .convertToFormat(QImage::Format_RGB888)
      .save(&buffer, "BMP");
  std::string error;
  // The loaded picture's bmp() is what the save must write back, so this case covers a BMP layout
  // the program's own encoder did not make.
  const auto loaded = ReportPicture::fromBmp(foreign.toStdString(), error);
  ASSERT_TRUE(loaded) << error;

  const struct {
    const char* name;
    ReportPicture picture;
    int bitCount;
    QImage expected;
  } cases[] = {
      {"24 bits", ReportPicture::fromImage(lptest::twoColourImage(7, 5, qRgb(1, 2, 3), qRgb(4, 5, 6))), 24,
       lptest::twoColourImage(7, 5, qRgb(1, 2, 3), qRgb(4, 5, 6))},
      {"32 bits", ReportPicture::fromImage(alpha), 32, alpha},
      {"8 bits", ReportPicture::fromImage(indexed), 8, indexed},
      {"bytes of another writer", *loaded, 24, lptest::twoColourImage(5, 3, qRgb(9, 8, 7), qRgb(1, 2, 3))},
  };
  lptest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& bmp = c.picture.bmp();
    // 54 bytes are the 14-byte file header plus the 40-byte info header; bmp[28] is the info
    // header's bits-per-pixel field.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), c.bitCount);
    TAssetReportDB report = lptest::sampleReport(1);
    report.Items(0).Grafico = c.picture;
    saveReport(dir / "r.RAE", report);
    const std::string saved = lptest::TempDir::read(dir / "r.RAE");
    // The saved file must hold the picture property exactly as pictureProperty lays it out, with a
    // block size 4 more than the BMP size.
    EXPECT_NE(saved.find(raeName("Grafico.Data") + '\x0A' + le32(static_cast<std::uint32_t>(bmp.size() + 4)) +
                         le32(static_cast<std::uint32_t>(bmp.size())) + bmp),
              std::string::npos);
    TAssetReportDB again;
    loadReport(dir / "r.RAE", again);
    EXPECT_EQ(again, report);
    // A second save from the loaded report must match the first save byte for byte.
    saveReport(dir / "r2.RAE", again);
    EXPECT_EQ(lptest::TempDir::read(dir / "r2.RAE"), saved);
    const QImage image = again.Items(0).Grafico.image();
    ASSERT_EQ(image.size(), c.expected.size());
    // Pixels are compared by QColor::rgb(), which reports alpha as opaque, so the 32-bit case
    // checks colour only.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixelColor(x, y).rgb(), c.expected.pixelColor(x, y).rgb());
  }
}

TEST(RaeFile, AFailedSaveKeepsTheOldFileAndSaysSo) {
  lptest::TempDir dir;
  const auto file = dir.write("old.RAE", "old");
  // Writes to old.RAE are made to fail according to FileFaults' rule. The save must then report
  // the path and the unchanged-file message, and the old three bytes must remain.
  platform::FileFaults::failWritesAfter("old.RAE", 10);
  try {
    saveReport(file, lptest::sampleReport(2));
    FAIL() << "the failed save was not reported";
  } catch (const EReportError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find("nenhum arquivo foi alterado"), std::string::npos) << text;
  }
  // The fault is cleared before the file is read back for the final check.
  platform::FileFaults::clear();
  EXPECT_EQ(lptest::TempDir::read(file), "old");
}

}  // namespace
}  // namespace assetreport
