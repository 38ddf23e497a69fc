/*
 * Checks moving a series in and out of files. exportSeries writes the grid as tab-separated text
 * with a companion .prt events file, or as an XLS or XLSX workbook chosen by the name.
 * importSeries reads the text and .prt into an LP file and its overflow file, and summaryText and
 * exportedText report the outcome. Faults injected through platform::FileFaults must leave
 * existing outputs and targets byte for byte as before. Workbook tests skip when the reader
 * returns status 77.
 */
#include "editor/series_transfer.h"

#include <gtest/gtest.h>
#include <functional>

#include "platform/file.h"
#include "store/calendar.h"
#include "store/events_pair.h"
#include "store/short_real.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/killed_commit.h"
#include "tests/support/workbook_reader.h"

namespace store::editor {
namespace {

using lptest::EditorTest;
using lptest::LpContent;
using lptest::lpDay;

// Three days that show every form of the grid's texts, and two events.
LpContent threeDays() {
  // The first day has every price and a volume too large for exact float storage. The second has
  // only a close small enough for exponent form, and the third a close over a million with 65535
  // trades.
  auto first = lpDay(36526, 10, 12.5f, 9.75f, 12.34f, 123456789, 1234);
  first.Medio = 11;
  const auto second = lpDay(36527, 0, 0, 0, 0.005f);
  auto third = lpDay(36528, 0, 0, 0, 1500000, 1000, 65535);
  third.Medio = 0;
  // A split of 2 on the second day and a bonus of 1.1 on the third let nominal exports multiply
  // the first day by both, the second by both and the third by 1.1.
  return LpContent({first, second, third}, {{'d', 36527, 2.0}, {'B', 36528, 1.1}});
}

constexpr const char* kTitles = "Data\tFech\tMax\tMin\tAbe\tMed\tNum Negs\tVolume\r\n";

// Text export writes prices as FormataPreco does, trades as integers and volume grouped with two
// decimals. 123456789 appears as 123,456,792.00 because the record holds it as a float. The events
// file has date;factor;kind lines. In nominal mode 12.34 × 2.2 gives 27.148, 0.005 gives 0.011,
// and the events file is left empty.
TEST_F(EditorTest, TextExportWritesTheGridsTextsAndTheEventsFile) {
  struct Case {
    const char* name;
    bool nominal;
    char decimal;
    std::string text;
    std::string events;
  };
  const Case cases[] = {
      {"stored", false, '.',
       std::string(kTitles) + "01/01/2000\t12.340\t12.500\t9.7500\t10.000\t11.000\t1234\t123,456,792.00\r\n" +
           "02/01/2000\t5.000E-003\t0\t0\t0\t0\t0\t0.00\r\n" +
           "03/01/2000\t1.500E+006\t0\t0\t0\t0\t65535\t1,000.00\r\n",
       "02/01/2000;2;d\r\n03/01/2000;1.0999999046325684;B\r\n"},
      {"stored, comma", false, ',',
       std::string(kTitles) + "01/01/2000\t12,340\t12,500\t9,7500\t10,000\t11,000\t1234\t123.456.792,00\r\n" +
           "02/01/2000\t5,000E-003\t0\t0\t0\t0\t0\t0,00\r\n" +
           "03/01/2000\t1,500E+006\t0\t0\t0\t0\t65535\t1.000,00\r\n",
       "02/01/2000;2;d\r\n03/01/2000;1,0999999046325684;B\r\n"},
      {"nominal: the prices carry the events, the events file is empty", true, '.',
       std::string(kTitles) + "01/01/2000\t27.148\t27.500\t21.450\t22.000\t24.200\t1234\t123,456,792.00\r\n" +
           "02/01/2000\t0.011000\t0\t0\t0\t0\t0\t0.00\r\n" + "03/01/2000\t1.650E+006\t0\t0\t0\t0\t65535\t1,000.00\r\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::setUserSeparators(c.decimal, c.decimal == '.' ? ',' : '.');
    open("SERIE.LP", threeDays());
    SeriesView view(file);
    view.setNominal(c.nominal);
    std::string error;
    // exportSeries picks text output here from the .TXT name and writes serie.prt beside it.
    ASSERT_EQ(exportSeries(view, (dir / "serie.TXT").string(), {}, error), Outcome::Done) << error;
    EXPECT_EQ(lptest::readBytes(dir / "serie.TXT"), c.text);
    EXPECT_EQ(lptest::readBytes(dir / "serie.prt"), c.events);
  }
}

// The reader lists one cell per line as row, column, kind and value. Column 8, titled "Fator",
// holds 2 × 1.1 as stored (2.1999998...) on row 1 and the stored 1.1 on row 3. The workbook keeps
// the name as typed, capitals included.
TEST_F(EditorTest, WorkbookExportReadsBackInASpreadsheetReader) {
  open("SERIE.LP", threeDays());
  SeriesView view(file);
  std::string error;
  const auto book = dir / "Serie.XLS";  // the name as typed
  ASSERT_EQ(exportSeries(view, book.string(), {}, error), Outcome::Done) << error;
  const auto [status, cells] = lptest::readWorkbook(book);
  if (status == 77) GTEST_SKIP() << cells;
  ASSERT_EQ(status, 0) << cells;
  for (const char* expected :
       {"4\t9\n", "0\t0\tlabel\tData\n", "0\t8\tlabel\tFator\n", "1\t0\tdate\t2000-01-01\n", "1\t1\tnumber\t12.34\n",
        "1\t5\tnumber\t11.0\n", "1\t6\tnumber\t1234.0\n", "1\t7\tnumber\t123456792.0\n",
        "1\t8\tnumber\t2.1999998092651367\n", "2\t1\tnumber\t0.005\n", "3\t1\tnumber\t1500000.0\n",
        "3\t8\tnumber\t1.0999999046325684\n"}) {
    SCOPED_TRACE(expected);
    EXPECT_PRED2(lptest::mentions, cells, expected);
  }
  // In nominal mode the row-1 maximum is 12.5 × 2.1999998..., while the volume stays as stored.
  view.setNominal(true);
  ASSERT_EQ(exportSeries(view, book.string(), {}, error), Outcome::Done) << error;
  const auto nominal = lptest::readWorkbook(book).second;
  EXPECT_PRED2(lptest::mentions, nominal, "1\t2\tnumber\t27.49999761581421\n");  // 12.5 x 2.1999998...
  EXPECT_PRED2(lptest::mentions, nominal, "1\t7\tnumber\t123456792.0\n");        // volumes never multiplied
}

// XLSX cells also carry a number format. Dates get dd/mm/yyyy, prices a decimal or exponent
// pattern matching their grid form, and trades and volume "0".
TEST_F(EditorTest, XlsxExportFormatsDatesPricesAndCounts) {
  open("SERIE.LP", threeDays());
  SeriesView view(file);
  std::string error;
  const auto book = dir / "Serie.XLSX";
  ASSERT_EQ(exportSeries(view, book.string(), {}, error), Outcome::Done) << error;
  const auto [status, cells] = lptest::readXlsx(book);
  if (status == 77) GTEST_SKIP() << cells;
  ASSERT_EQ(status, 0) << cells;
  for (const char* expected : {
           "4\t9\n",
           "0\t0\tlabel\tData\tGeneral\n",
           "0\t8\tlabel\tFator\tGeneral\n",
           "1\t0\tdate\t2000-01-01\tdd/mm/yyyy\n",
           "1\t1\tnumber\t12.34\t0.000\n",
           "1\t3\tnumber\t9.75\t0.0000\n",
           "1\t6\tnumber\t1234.0\t0\n",                  // trades
           "1\t7\tnumber\t123456792.0\t0\n",             // volume
           "1\t8\tnumber\t2.199999809265137\t0.0000\n",  // the format keeps 16 digits
           "2\t1\tnumber\t0.005\t0.000E+00\n",
           "2\t2\tnumber\t0.0\t0\n",
           "3\t1\tnumber\t1500000.0\t0.000E+00\n",
       }) {
    SCOPED_TRACE(expected);
    EXPECT_PRED2(lptest::mentions, cells, expected);
  }
}

// Only the extension of the last path component picks a format, in any case, and a bare ".xlsx" is
// not a workbook. Only a .txt extension is replaced by .prt; every other name, directories ending
// in .txt or .xls included, has .prt appended.
TEST_F(EditorTest, NamesChooseTheFormatAndTheEventsFile) {
  const struct {
    const char* name;
    bool workbook, xlsx;
    const char* events;
  } cases[] = {
      {"dados.TXT", false, false, "dados.prt"},
      {"dir/notas.txt", false, false, "dir/notas.prt"},
      {"a.txt/dados", false, false, "a.txt/dados.prt"},
      {"dados.csv", false, false, "dados.csv.prt"},
      {"x.txt.bak", false, false, "x.txt.bak.prt"},
      {"Serie.XLS", true, false, "Serie.XLS.prt"},
      {"serie.xlsx", false, true, "serie.xlsx.prt"},
      {"Serie.XLSX", false, true, "Serie.XLSX.prt"},
      {".xlsx", false, false, ".xlsx.prt"},
      {"a.xlsx/serie", false, false, "a.xlsx/serie.prt"},
      {"a.xls/serie", false, false, "a.xls/serie.prt"},
      {"a.xls/", false, false, "a.xls/.prt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isWorkbookName(c.name), c.workbook);
    EXPECT_EQ(isXlsxName(c.name), c.xlsx);
    EXPECT_EQ(eventsFileName(c.name), c.events);
  }
}

// Counts of one read in the singular; the skipped lines are named, the first few.
TEST(ImportSummaryText, CountsAgreeAndNameTheSkippedLines) {
  const struct {
    const char* name;
    ImportSummary summary;
    std::string text;
  } cases[] = {
      {"one of each",
       {1, 1, {3}, true, "a.prt", 1, ""},
       "1 registro importado\n1 linha ignorada (linha 3)\n1 evento carregado de a.prt"},
      {"several",
       {2, 3, {1, 4, 9}, true, "a.prt", 0, ""},
       "2 registros importados\n3 linhas ignoradas (linhas 1, 4, 9)\n0 eventos carregados de a.prt"},
      {"more than are named",
       {0, 7, {1, 2, 3, 4, 5}, false, "b.prt", 0, ""},
       "0 registros importados\n7 linhas ignoradas (linhas 1, 2, 3, 4, 5, ...)\nSem arquivo de eventos (b.prt)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(summaryText(c.summary), c.text);
  }
  // A text export names its .prt file, and a workbook export does not.
  EXPECT_EQ(exportedText("d/s.txt"), "Exportado para d/s.txt (eventos em d/s.prt)");
  EXPECT_EQ(exportedText("d/s.XLSX"), "Exportado para d/s.XLSX");
}

// Under comma decimals, import lines give date, close, maximum, minimum, opening, average, trades
// and volume in the export's order. Tokens after the eighth are ignored, and the volume may be
// grouped. Fractional trades give a record with 0 trades, while trades over 65535 or negative, a
// missing date, year or volume, or a bad price skip the line.
TEST_F(EditorTest, ImportLinesReadAsRecordsOrAreSkipped) {
  lptest::setUserSeparators(',', '.');
  auto jan5 = lpDay(CodificaData(5, 1, 2012), 10.2f, 11, 10, 10.5f, 50000, 1234);
  jan5.Medio = 10.6f;
  auto grouped = jan5;
  grouped.Volume = 37478012;
  auto noTrades = jan5;
  noTrades.NumNeg = 0;
  const struct {
    const char* name;
    const char* line;
    std::optional<TRegistroLP> record;
  } cases[] = {
      {"semicolons", "05/01/2012;10,5;11;10;10,2;10,6;1234;50000", jan5},
      {"tabs and blanks", " 05/01/2012\t10,5  11 10\b10,2 10,6 1234 50000", jan5},
      {"text after the eighth token", "05/01/2012;10,5;11;10;10,2;10,6;1234;50000;x", jan5},
      {"volume with thousands separators", "05/01/2012\t10,5\t11\t10\t10,2\t10,6\t1234\t37.478.012,00", grouped},
      {"trades not an integer", "05/01/2012;10,5;11;10;10,2;10,6;12,5;50000", noTrades},
      {"title line", "Data\tFech\tMax\tMin\tAbe\tMed\tNum Negs\tVolume", std::nullopt},
      {"no date", "10,5;11;10;10,2;10,6;1234;50000", std::nullopt},
      {"no year", "05/01;10,5;11;10;10,2;10,6;1234;50000", std::nullopt},
      {"trades beyond 65535", "05/01/2012;10,5;11;10;10,2;10,6;65536;50000", std::nullopt},
      {"negative trades", "05/01/2012;10,5;11;10;10,2;10,6;-1;50000", std::nullopt},
      {"price beyond a short real", "05/01/2012;1E+39;11;10;10,2;10,6;1234;50000", std::nullopt},
      {"no volume", "05/01/2012;10,5;11;10;10,2;10,6;1234", std::nullopt},
      {"a letter in a price", "05/01/2012;10,5;1x1;10;10,2;10,6;1234;50000", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseImportLine(c.line), c.record);
  }
}

// A series with more than the header's 120 events, every price shown in full by the export.
LpContent manyEvents() {
  // 130 events cycle through the twelve kinds a week apart, alternating the stored forms of 1.1
  // and 10/9. That is past the header's 120, so the rest need the overflow file.
  std::vector<lptest::LpEvent> events;
  const char kinds[] = "FDBSJdGCRVAr";
  for (int k = 0; k < 130; ++k)
    events.push_back({kinds[k % 12], static_cast<std::uint16_t>(36526 + 7 * k), k % 2 ? 1.1 : 10.0 / 9});
  return LpContent(lptest::lpDayRange(36526, 1000), events);
}

// Under each separator, exporting text and importing it into a new LP gives identical records and
// events. Only the title line is skipped, and the header holds 120 events with the overflow file
// present.
TEST_F(EditorTest, ExportThenImportGivesTheSeriesBack) {
  for (const char decimal : {'.', ','}) {
    SCOPED_TRACE(decimal);
    lptest::setUserSeparators(decimal, decimal == '.' ? ',' : '.');
    const auto content = manyEvents();
    open("ORIGEM.LP", content);
    SeriesView view(file);
    std::string error;
    const auto text = dir / "serie.txt";
    ASSERT_EQ(exportText(view, text.string(), {}, error), Outcome::Done) << error;
    ImportSummary summary;
    const auto copy = dir / "COPIA.LP";
    ASSERT_EQ(importSeries(text.string(), copy.string(), {}, summary, error), Outcome::Done) << error;
    EXPECT_EQ(summary.records, 1000);
    EXPECT_EQ(summary.skipped, 1);  // the title line
    EXPECT_EQ(summary.events, 130);
    const auto original = lptest::readLp(file.NomeArquivo);
    const auto imported = lptest::readLp(copy);
    EXPECT_EQ(imported.records, original.records);
    EXPECT_EQ(imported.events, original.events);
    EXPECT_TRUE(imported.hasOverflow);
    EXPECT_EQ(imported.headerEventCount, 120);
  }
}

struct ImportFailure {
  const char* name;
  std::string text;
  std::string events;  // no events file when empty
  const char* message;
};

TEST_F(EditorTest, AFailedImportLeavesTheExistingFileAsItWas) {
  const auto target = lptest::writeLp(dir / "NOVO.LP", manyEvents());
  const std::string before = lptest::readBytes(target);
  const std::string overflowBefore = lptest::readBytes(lptest::overflowPath(target));
  std::string manyLines;
  // kMaxEvents + 1 event lines make a list one longer than a list holds.
  for (int k = 0; k <= kMaxEvents; ++k) manyLines += "01/01/2000;2;F\r\n";
  const std::string good = "01/01/2000;10;11;9;10;10;5;100\r\n02/01/2000;10;11;9;10;10;5;100\r\n";
  const ImportFailure cases[] = {
      {"no record line", "Data\tFech\r\nnada\r\n", "", "nenhuma linha de registro"},
      {"a day not after the one before", good + "02/01/2000;10;11;9;10;10;5;100\r\n", "", "Linha 3"},
      {"a bad event line", good, "01/01/2000;2;F\r\n01/01/2000;2\r\n", "linha de evento 2"},
      {"an unknown kind", good, "01/01/2000;2;X\r\n", "linha de evento 1"},
      {"a negative factor", good, "01/01/2000;-2;F\r\n", "linha de evento 1"},
      {"more events than a list holds", good, manyLines, "3000"},
      {"a failed write", good, "", "NOVO.LP"},
      {"a failed rename", good, "", "NOVO.LP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = dir.write("dados.txt", c.text);
    // The old .prt is removed so that cases with no events text have no events file at all.
    std::filesystem::remove(dir / "dados.prt");
    if (!c.events.empty()) dir.write("dados.prt", c.events);
    // Each fault is picked by the case's name and cleared right after the import, before the files
    // are compared.
    if (std::string(c.name) == "a failed write") platform::FileFaults::failWritesAfter("NOVO.LP", 100);
    if (std::string(c.name) == "a failed rename") platform::FileFaults::failRenames("NOVO.LP");
    ImportSummary summary;
    std::string error;
    EXPECT_EQ(importSeries(text.string(), target.string(), {}, summary, error), Outcome::Failed);
    platform::FileFaults::clear();
    EXPECT_PRED2(lptest::mentions, error, c.message);
    // Both the target LP and its overflow file must match their bytes from before the failed
    // import.
    EXPECT_EQ(lptest::readBytes(target), before);
    EXPECT_EQ(lptest::readBytes(lptest::overflowPath(target)), overflowBefore);
  }
  ImportSummary summary;
  std::string error;
  EXPECT_EQ(importSeries((dir / "falta.txt").string(), target.string(), {}, summary, error), Outcome::Failed);
  // A missing text file gives a message starting with the fixed prefix and its path.
  EXPECT_EQ(error.rfind("Erro na abertura do arquivo " + (dir / "falta.txt").string(), 0), 0u) << error;
}

TEST_F(EditorTest, ImportOverAStaleOverflowFileEmptiesIt) {
  const auto target = lptest::writeLp(dir / "VELHO.LP", manyEvents());
  const auto text = dir.write("dados.txt", "01/01/2000;10;11;9;10;10;5;100\r\n\r\nlixo\r\n");
  ImportSummary summary;
  std::string error;
  ASSERT_EQ(importSeries(text.string(), target.string(), {}, summary, error), Outcome::Done) << error;
  const auto imported = lptest::readLp(target);
  EXPECT_EQ(imported.records.size(), 1u);
  EXPECT_TRUE(imported.events.empty());
  EXPECT_EQ(lptest::readBytes(lptest::overflowPath(target)), "");
  EXPECT_EQ(summaryText(summary), "1 registro importado\n1 linha ignorada (linha 3)\nSem arquivo de eventos (" +
                                      (dir / "dados.prt").string() + ")");
}

// What the store would read: the overflow file's list against the header.
std::string pairProblem(const std::filesystem::path& lp) {
  const std::string bytes = lptest::readBytes(lp);
  return eventsPairDisagreement(reinterpret_cast<const unsigned char*>(bytes.data()),
                                lptest::readBytes(lptest::overflowPath(lp)), "eventos");
}

// The import is killed at the rename. The LP file, renamed last, is unchanged, but the overflow
// file already holds the new events, so the pair disagrees with a message about 120. The next
// import reports the disagreement, mentions PAR.LPx, and leaves a pair that agrees with all 130
// events.
TEST_F(EditorTest, AnImportKilledBetweenItsTwoFilesLeavesAPairThatSaysSo) {
  // A series without events becomes one of 130, which need the overflow file.
  const auto target = lptest::writeLp(dir / "PAR.LP", threeDays().withEvents({}));
  const std::string before = lptest::readBytes(target);
  open("ORIGEM.LP", manyEvents());
  SeriesView view(file);
  std::string error;
  const auto text = dir / "serie.txt";
  ASSERT_EQ(exportText(view, text.string(), {}, error), Outcome::Done) << error;

  ImportSummary summary;
  EXPECT_EQ(
      lptest::killedAtTheRename(target, [&] { importSeries(text.string(), target.string(), {}, summary, error); }),
      platform::FileFaults::kExitStatus);
  EXPECT_EQ(lptest::readBytes(target), before) << "the LP file was to be renamed last";
  EXPECT_PRED2(lptest::mentions, pairProblem(target), "deveria ter 120");

  // The next import names the pair it replaces, and leaves one that agrees.
  ASSERT_EQ(importSeries(text.string(), target.string(), {}, summary, error), Outcome::Done) << error;
  EXPECT_PRED2(lptest::mentions, summaryText(summary), "n\u00e3o concordavam");
  EXPECT_PRED2(lptest::mentions, summaryText(summary), "PAR.LPx");
  EXPECT_EQ(pairProblem(target), "");
  EXPECT_EQ(lptest::readLp(target).events.size(), 130u);
}

// The text and its events file must change together. A failure writing the .prt, or renaming the
// text into place, leaves both old contents.
TEST_F(EditorTest, AnExportChangesItsTextAndEventsTogether) {
  open("SERIE.LP", threeDays());
  SeriesView view(file);
  const struct {
    const char* name;
    std::function<void()> fault;
  } cases[] = {
      {"the events file fails", [] { platform::FileFaults::failWritesAfter("saida.prt", 3); }},
      {"the text's rename fails", [] { platform::FileFaults::failRenames("saida.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = dir.write("saida.txt", "o texto de antes");
    const auto events = dir.write("saida.prt", "os eventos de antes");
    c.fault();
    std::string error;
    EXPECT_EQ(exportSeries(view, out.string(), {}, error), Outcome::Failed);
    platform::FileFaults::clear();
    EXPECT_EQ(lptest::readBytes(out), "o texto de antes");
    EXPECT_EQ(lptest::readBytes(events), "os eventos de antes");
  }
}

// A write failing after 40 bytes, for text or XLS, leaves the old output and names it in the
// error.
TEST_F(EditorTest, AFailedExportKeepsTheOldFile) {
  open("SERIE.LP", threeDays());
  SeriesView view(file);
  for (const char* name : {"saida.txt", "saida.xls"}) {
    SCOPED_TRACE(name);
    const auto out = dir.write(name, "o arquivo de antes");
    std::string error;
    platform::FileFaults::failWritesAfter(name, 40);
    EXPECT_EQ(exportSeries(view, out.string(), {}, error), Outcome::Failed);
    platform::FileFaults::clear();
    EXPECT_PRED2(lptest::mentions, error, name);
    EXPECT_EQ(lptest::readBytes(out), "o arquivo de antes");

    // A record that cannot be read stops the export.
    view.invalidate();
    platform::FileFaults::failReads("SERIE.LP");
    EXPECT_EQ(exportSeries(view, out.string(), {}, error), Outcome::Failed);
    platform::FileFaults::clear();
    EXPECT_PRED2(lptest::mentions, error, "SERIE.LP");
    EXPECT_EQ(lptest::readBytes(out), "o arquivo de antes");
  }
}

// The callback returns true on its first call and false on its second. Unlike a failure, the
// cancelled export keeps what it has written: the titles and two records.
TEST_F(EditorTest, ACancelledExportKeepsTheLinesWritten) {
  open("SERIE.LP", threeDays());
  SeriesView view(file);
  std::string error;
  const auto out = dir / "parte.txt";
  int calls = 0;
  EXPECT_EQ(exportText(
                view, out.string(), [&](int) { return ++calls < 2; }, error),
            Outcome::Cancelled);
  EXPECT_EQ(error, "Exportação interrompida");
  const std::string text = lptest::readBytes(out);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // titles and two records
}

}  // namespace
}  // namespace store::editor
