/*
 * Checks writeReportPdf by running its output through external tools: qpdf for structure, pdfinfo
 * for metadata and page size, pdftotext for text, pdftoppm for pixels, and a Python script for the
 * outline and open action. The fixture pins the clock and the short-date profile entry in SetUp.
 * TearDown undoes both and clears file faults. Layout checks take their geometry from
 * page_template.h, so they follow the template's boxes. The two plain tests at the end check
 * wrapText and toWinAnsi on their own.
 */
#include "apps/assetreport/report_pdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/assetreport/page_template.h"
#include "apps/assetreport/rae_file.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "tests/assetreport/report_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace assetreport {
namespace {

// Paths reach the shell inside single quotes, so spaces in the temporary directory do not split
// the command.
std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// What pdfinfo tells of the file, or of one page's size.
std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key) {
  // The first line starting with `key:` is returned with the spaces after the colon skipped; an
  // empty string means the key was absent.
  const auto [status, out] = lptest::runCommand("pdfinfo " + shellQuoted(pdf));
  EXPECT_EQ(status, 0) << out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', key.size() + 1));
  return "";
}

std::string pageText(const std::filesystem::path& pdf, int page) {
  // With equal first and last pages, pdftotext extracts that one page, and the trailing "-" sends
  // it to standard output.
  const auto [status, out] = lptest::runCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                                " " + shellQuoted(pdf) + " -");
  EXPECT_EQ(status, 0);
  return out;
}

// One page rendered at 72 dpi: a pixel per point.
struct Raster {
  int width = 0, height = 0;
  std::string rgb;
  std::array<int, 3> at(double x, double y) const {
    // Pixels are three bytes each, in row order, and coordinates are truncated; for example, (2.7,
    // 1.2) reads offset (1 * width + 2) * 3.
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
  // Whether every pixel of the rectangle is `colour`.
  bool all(double left, double top, double w, double h, std::array<int, 3> colour) const {
    // Both bounds are truncated separately, so left 10.5 with width 2 covers columns 10 and 11,
    // since 12.5 truncates to 12.
    for (int y = static_cast<int>(top); y < static_cast<int>(top + h); ++y)
      for (int x = static_cast<int>(left); x < static_cast<int>(left + w); ++x)
        if (at(x, y) != colour) return false;
    return true;
  }
};

Raster render(const std::filesystem::path& pdf, int page, const lptest::TempDir& dir) {
  const std::filesystem::path out = dir / "page";
  const auto [status, text] =
      lptest::runCommand("pdftoppm -r 72 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                         shellQuoted(pdf) + " " + shellQuoted(out));
  EXPECT_EQ(status, 0) << text;
  const std::string bytes = lptest::TempDir::read(dir / "page.ppm");
  std::istringstream in(bytes);
  std::string magic;
  int max = 0;
  Raster r;
  in >> magic >> r.width >> r.height >> max;
  // One whitespace byte follows the header's last number; skipping it leaves tellg() at the first
  // pixel byte.
  in.get();
  r.rgb = bytes.substr(static_cast<std::size_t>(in.tellg()));
  EXPECT_EQ(magic, "P6");
  return r;
}

class ReportPdfTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock makes the footer's time stamp predictable for the text checks.
    platform::setClockSource([] { return platform::LocalDateTime{2026, 3, 9, 14, 5, 30}; });
    // The footer takes the user's short date.
    std::string error;
    ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, "intl", "sShortDate", "dd/MM/yyyy", error))
        << error;
  }
  void TearDown() override {
    // Removes the profile file written in SetUp and restores the default clock, so later tests see
    // neither.
    std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
    platform::setClockSource({});
    platform::FileFaults::clear();
  }
  lptest::TempDir dir_;
};

TEST_F(ReportPdfTest, PagesHoldTwoItemsAndPassQpdfsCheck) {
  const struct {
    int items;
    const char* pages;
  } cases[] = {{1, "1"}, {2, "1"}, {3, "2"}, {5, "3"}};
  // Two items fit per page: 1 and 2 items take one page, 3 take two and 5 take three, which is the
  // item count over 2 rounded up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    const auto pdf = dir_ / ("r" + std::to_string(c.items) + ".pdf");
    writeReportPdf(lptest::sampleReport(c.items), pdf, "semana");
    const auto [status, out] = lptest::runCommand("qpdf --check " + shellQuoted(pdf));
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(pdfInfo(pdf, "Pages"), c.pages);
    EXPECT_EQ(pdfInfo(pdf, "Page size"), "600 x 700 pts");
  }
}

TEST_F(ReportPdfTest, CarriesTheMetadataOutlineAndOpenAction) {
  const auto pdf = dir_ / "r.pdf";
  TAssetReportDB report = lptest::sampleReport(3);
  // An accented item name checks that outline titles carry non-ASCII text.
  report.Items(1).NomeAtivo = "Ação ÁÉ";
  writeReportPdf(report, pdf, "Relatório de março");
  EXPECT_EQ(pdfInfo(pdf, "Title"), "Relatório de março");
  EXPECT_EQ(pdfInfo(pdf, "Author"), "Quorvel Zivodovo");
  EXPECT_EQ(pdfInfo(pdf, "Creator"), "Quorvel Zivodovo");
  // Streams are compressed: the pictures alone would take 14 KB each.
  EXPECT_LT(std::filesystem::file_size(pdf), 30000u);

  // PDF_FACTS_SCRIPT is a macro holding the script's path; the script prints page count, page
  // mode, layout, open action and one line per outline entry.
  const auto [status, facts] = lptest::runCommand("python3 " PDF_FACTS_SCRIPT " " + shellQuoted(pdf));
  ASSERT_EQ(status, 0);
  // Each page gets a top-level entry pointing at its top, and each item gets a child entry
  // pointing at its cell; a page's second item lands lower, at 347 instead of 638.
  EXPECT_EQ(facts,
            "pages 2\n"
            "mode /UseOutlines\n"
            "layout /OneColumn\n"
            "open 1 /XYZ 0 700 1\n"
            "outline 1 Página 1 -> 1 /XYZ 0 700 1\n"
            "outline 2 Ativo 1 -> 1 /XYZ 32 638 1\n"
            "outline 2 Ação ÁÉ -> 1 /XYZ 32 347 1\n"
            "outline 1 Página 2 -> 2 /XYZ 0 700 1\n"
            "outline 2 Ativo 3 -> 2 /XYZ 32 638 1\n");
}

TEST_F(ReportPdfTest, EachPageShowsItsItemsTexts) {
  const auto pdf = dir_ / "r.pdf";
  TAssetReportDB report = lptest::sampleReport(3);
  report.Items(2).NomeAtivo = "Petróleo Brasileiro";
  writeReportPdf(report, pdf, "semana");
  const std::string page1 = pageText(pdf, 1);
  const std::string page2 = pageText(pdf, 2);
  // Item 1's Suporte and Resistencia come from sampleItem, and the footer shows the fixed clock in
  // the dd/MM/yyyy format set in SetUp.
  for (const char* text : {"Análise Gráfica", "ATV1", "Ativo 1", "11,50", "21,75", "Comentario do ativo 1", "ATV2",
                           "Ativo 2", "Suporte:", "Resistência:", "09/03/2026 14:05:30", "Quorvel"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(page1.find(text), std::string::npos) << page1;
  }
  for (const char* text : {"ATV3", "Petróleo Brasileiro", "13,50", "23,75", "Comentario do ativo 3"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(page2.find(text), std::string::npos) << page2;
  }
  // Page 2 must hold only item 3, so no text carries over from page 1.
  EXPECT_EQ(page2.find("Ativo 1"), std::string::npos);
}

TEST_F(ReportPdfTest, LowerCellOfAnOddLastPageIsBlankAndTheCommentBoxGrey) {
  const auto pdf = dir_ / "r.pdf";
  TAssetReportDB report = lptest::sampleReport(3);
  // A comment far longer than its box, in words wider than the box too.
  std::string comment;
  // Forty lines, each with a 60-character word no line can hold plus three short words, so the
  // text must be cut off at its box.
  for (int line = 0; line < 40; ++line) comment += std::string(60, 'W') + " W W W\r\n";
  report.Items(2).Comentario = comment;
  writeReportPdf(report, pdf, "semana");

  const Raster page2 = render(pdf, 2, dir_);
  ASSERT_EQ(page2.width, 600);
  ASSERT_EQ(page2.height, 700);
  const std::array<int, 3> white = {255, 255, 255};
  const std::array<int, 3> grey = {240, 240, 240};
  const page::Box& grid = page::kGrid;
  // With three items, the last page uses only its upper cell, so the whole lower cell, one
  // kCellHeight below grid.top, must stay white.
  EXPECT_TRUE(page2.all(grid.left, grid.top + page::kCellHeight, grid.width, page::kCellHeight, white));
  // The upper cell's frame and picture are there.
  EXPECT_FALSE(page2.all(grid.left, grid.top, grid.width, page::kCellHeight, white));

  // Inside the comment box, around the text's box: grey, nothing drawn there.
  const page::Box& box = page::kRectComentario;
  const page::Box& text = page::kTextComentario;
  const double left = grid.left, top = grid.top;
  // Box coordinates are relative to the grid's top-left corner; the 2-point insets keep the
  // samples off the box's edges.
  EXPECT_EQ(page2.at(left + box.left + 2, top + box.top + box.height - 2), grey);
  // A 2-point strip just below the text box, and one just to its right, must be all grey, proving
  // nothing was drawn outside the text box.
  EXPECT_TRUE(page2.all(left + box.left + 2, top + text.top + text.height + 1, box.width - 4, 2, grey));
  EXPECT_TRUE(page2.all(left + text.left + text.width + 1, top + box.top + 2, 2, box.height - 4, grey));
}

TEST_F(ReportPdfTest, AnEmptyReportWritesNothing) {
  const auto pdf = dir_ / "r.pdf";
  try {
    // An empty report must throw an error naming the path and must leave no file behind.
    writeReportPdf(TAssetReportDB(), pdf, "semana");
    FAIL() << "an empty report was written";
  } catch (const EReportError& e) {
    EXPECT_NE(std::string(e.what()).find(pdf.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ReportPdfTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const auto pdf = dir_.write("old.pdf", "old");
  // Writes to old.pdf are made to fail according to FileFaults' rule; the old content must
  // survive, and TearDown clears the fault.
  platform::FileFaults::failWritesAfter("old.pdf", 100);
  try {
    writeReportPdf(lptest::sampleReport(2), pdf, "semana");
    FAIL() << "the failed write was not reported";
  } catch (const EReportError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(pdf.string()), std::string::npos) << text;
    EXPECT_NE(text.find("nenhum arquivo foi alterado"), std::string::npos) << text;
  }
  EXPECT_EQ(lptest::TempDir::read(pdf), "old");
}

TEST(WrapText, BreaksAtLineEndsThenWordsThenCharacters) {
  // One unit per character, lines of at most 10.
  const auto width = [](const std::string& s) { return static_cast<double>(s.size()); };
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "abc def", {"abc def"}},
      {"line ends", "abc\r\ndef\r\n", {"abc", "def"}},
      {"empty line kept", "abc\r\n\r\ndef", {"abc", "", "def"}},
      {"by words", "aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
      {"exactly the width", "aaaaa bbbb", {"aaaaa bbbb"}},
      {"long word by characters", "x abcdefghijklmnop y", {"x", "abcdefghij", "klmnop y"}},
      {"bare line feeds", "a\nb", {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Width counts characters, so the limit of 10 holds "aaaaa bbbb" exactly. A 16-character word
    // is split after 10, and its remaining 6 characters share a line with " y". A trailing line
    // end adds no empty last line.
    EXPECT_EQ(wrapText(c.text, 10, width), c.lines);
  }
}

TEST(PdfText, UnknownCharactersBecomeQuestionMarks) {
  // Each character with no single-byte form becomes one '?', whether its UTF-8 form takes three
  // bytes or four.
  EXPECT_EQ(toWinAnsi("Ação €"), "A\xE7\xE3o \x80");
  EXPECT_EQ(toWinAnsi("a\u4E2Db\U0001F600c"), "a?b?c");
}

}  // namespace
}  // namespace assetreport
