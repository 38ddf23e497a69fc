/*
 * Checks the sheet exports on LP series written by the fixture. These cover Metastock text
 * returned as a string, streamed in pieces or saved to a file, plus ticker naming, the XLS and
 * XLSX workbooks, and `AutoFileName`. `MetastockExport` builds requests dated `store::Hoje`.
 * `XlsExport` and `XlsxExport` save a workbook and return a dump made by a separate reader
 * program, so the tests check what another reader sees rather than what the writer believes it
 * wrote. Failure tests compare exception messages captured by `errorOf`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "apps/lpsheet/auto_file_name.h"
#include "apps/lpsheet/export_error.h"
#include "apps/lpsheet/export_field.h"
#include "apps/lpsheet/export_file.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/store_error.h"
#include "tests/lpsheet/series_files.h"
#include "tests/support/workbook_reader.h"
#include "xls/xls_file.h"
#include "xls/xlsx_file.h"

namespace lpsheet {
namespace {

using lptest::jan2004;
using lptest::lpDay;

// Returns the `what()` text of a `std::exception` thrown by f, or "(no error)" when f returns
// normally. Other exception types are not caught here.
template <typename F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

class MetastockExport : public lptest::SeriesFiles {
 protected:
  // Builds a request for the given series with 10 bars unless told otherwise, dated with the
  // store's current day at call time.
  SheetExportRequest request(std::vector<std::string> series, int bars = 10) {
    SheetExportRequest r;
    r.series = std::move(series);
    r.bars = bars;
    r.today = store::Hoje;
    return r;
  }
};

// The first line of every Metastock text; lines end in CR LF.
constexpr const char* kHeading = "<ticker>,<per>,<date>,<open>,<high>,<low>,<close>,<vol>,<o/i>\r\n";

// January 6 is dropped because its close is 0, while a negative open on January 7 is kept. Dates
// come out month, day, two-digit year, and each value has three decimals. The progress callback,
// the second member of the options, gets 0, 0 and 50 for these two series.
TEST_F(MetastockExport, WritesTheLastBarsOfEachSeriesOldestFirstSkippingZeroPrices) {
  const auto a = lp("abcd3.lp", {lpDay(jan2004(2), 12.5, 12.8, 12.3, 12.75, 900, 35),
                                 lpDay(jan2004(5), 13, 13.5, 12.25, 13.25, 1000.5, 7),
                                 lpDay(jan2004(6), 13, 13.5, 12.25, 0, 10, 1),  // no close: left out
                                 lpDay(jan2004(7), -1, 1234567, 0.125, 2, 0, 0)});
  const auto b = lp("XYZ11.lp", {lpDay(jan2004(7), 1, 2, 0.5, 1.5, 3, 4)});
  std::vector<int> gauges;
  const std::string text = ExportMetastock(request({a, b}), '/', {{}, [&](int p) { gauges.push_back(p); }});
  EXPECT_EQ(text, std::string(kHeading) +
                      "ABCD3,D,01/02/04,12.500,12.800,12.300,12.750,900.000,35.000\r\n"
                      "ABCD3,D,01/05/04,13.000,13.500,12.250,13.250,1000.500,7.000\r\n"
                      "ABCD3,D,01/07/04,-1.000,1234567.000,0.125,2.000,0.000,0.000\r\n"
                      "XYZ11,D,01/07/04,1.000,2.000,0.500,1.500,3.000,4.000\r\n");
  EXPECT_EQ(gauges, (std::vector<int>{0, 0, 50}));
}

TEST_F(MetastockExport, BarsTakeTheNewestRecordsAndTheDateSeparatorIsTheGivenOne) {
  const auto a =
      lp("abcd3.lp", {lpDay(jan2004(2), 1, 1, 1, 1), lpDay(jan2004(5), 2, 2, 2, 2), lpDay(jan2004(6), 3, 3, 3, 3)});
  // Two bars take the two newest records, January 5 and 6, and '-' replaces the slash in the
  // dates.
  EXPECT_EQ(ExportMetastock(request({a}, 2), '-'), std::string(kHeading) +
                                                       "ABCD3,D,01-05-04,2.000,2.000,2.000,2.000,0.000,0.000\r\n"
                                                       "ABCD3,D,01-06-04,3.000,3.000,3.000,3.000,0.000,0.000\r\n");
}

// January 6 and 7 fold into the bar of Monday the 5th: open 10 from the first day, high 12, low 9,
// close 11 from the last day, and volume 100 + 200 = 300. The last column is 0 in weekly bars. A
// periodicity of -1 gives "?" as the period letter.
TEST_F(MetastockExport, WeeklyBarsAreDatedByTheirMondayWithPeriodW) {
  const auto a =
      lp("abcd3.lp", {lpDay(jan2004(6), 10, 11, 9, 10.5, 100, 5), lpDay(jan2004(7), 10.5, 12, 10, 11, 200, 6),
                      lpDay(jan2004(13), 11, 11.5, 10.5, 11.25, 50, 2)});
  auto r = request({a});
  r.periodicity = kWeekly;
  EXPECT_EQ(ExportMetastock(r, '/'), std::string(kHeading) +
                                         // The Monday was a holiday: the bar takes no trades from it.
                                         "ABCD3,W,01/05/04,10.000,12.000,9.000,11.000,300.000,0.000\r\n"
                                         "ABCD3,W,01/12/04,11.000,11.500,10.500,11.250,50.000,0.000\r\n");
  r.periodicity = -1;
  EXPECT_EQ(ExportMetastock(r, '/').substr(std::string(kHeading).size(), 8), "ABCD3,?,");
}

// Prices are scaled by the indexer of the last day over the indexer of their own day. On January 5
// that is 10 × 200 / 100 = 20, and on January 6 it is 20 × 200 / 200 = 20. Volume and the last
// column are not scaled.
TEST_F(MetastockExport, IndexedSeriesAreInTheIndexerUnitsOfTheLastDay) {
  const auto a = lp("abcd3.lp", {lpDay(jan2004(5), 10, 10, 10, 10, 7, 1), lpDay(jan2004(6), 20, 20, 20, 20, 8, 2)});
  const auto index = lp("igpm.lp", {lpDay(jan2004(5), 100, 100, 100, 100), lpDay(jan2004(6), 200, 200, 200, 200)});
  auto r = request({a});
  r.indexer = index;
  EXPECT_EQ(ExportMetastock(r, '/'), std::string(kHeading) +
                                         "ABCD3,D,01/05/04,20.000,20.000,20.000,20.000,7.000,1.000\r\n"
                                         "ABCD3,D,01/06/04,20.000,20.000,20.000,20.000,8.000,2.000\r\n");
}

// The Metastock export skips an empty series without error, unlike the XLS export in
// `XlsExport.Refusals`.
TEST_F(MetastockExport, ASeriesWithoutRecordsContributesNoLines) {
  const auto empty = lp("vazia.lp", {});
  const auto a = lp("abcd3.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  EXPECT_EQ(ExportMetastock(request({empty, a}), '/'),
            std::string(kHeading) + "ABCD3,D,01/05/04,1.000,2.000,0.500,1.500,0.000,0.000\r\n");
}

TEST_F(MetastockExport, Refusals) {
  const auto comma = lp("ab,cd.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  // A comma in the file name is refused with an error naming the file.
  EXPECT_PRED2(lptest::mentions, errorOf([&] { ExportMetastock(request({comma}), '/'); }), comma);
  EXPECT_EQ(errorOf([&] { ExportMetastock(request({}), '/'); }), "Nenhuma série selecionada");
  // 1001 copies of the comma file fail on the count, not on the comma, so the count is checked
  // first.
  EXPECT_EQ(errorOf([&] { ExportMetastock(request(std::vector<std::string>(1001, comma)), '/'); }),
            "Máximo de 1000 séries");
  const auto missing = (dir / "falta.lp").string();
  EXPECT_PRED2(lptest::mentions, errorOf([&] { ExportMetastock(request({missing}), '/'); }), "falta.lp");
}

// Both exports stop on a series file that is there but is no readable LP file,
// naming it and the reason, instead of taking it for an empty series.
TEST_F(MetastockExport, BothExportsStopOnASeriesFileTheyCannotRead) {
  const auto a = lp("abcd3.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  const auto cut = lp("cortada.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  // Truncating to 968 bytes gives a file that exists but is too short.
  std::filesystem::resize_file(cut, 968);
  struct Case {
    std::string file;
    const char* reason;
  } cases[] = {
      {dir.write("vazio.lp", "").string(), "tem só 0 bytes"},
      {dir.write("ruido.lp", std::string(1064, '\x5a')).string(), "não começa com a marca"},
      {cut, "tem só 968 bytes"},
      {(std::filesystem::create_directory(dir / "pasta.LP"), (dir / "pasta.LP").string()), "é uma pasta"},
  };
  // Each case pairs a good series with an unreadable one; both exports must fail naming the file
  // and the reason. One field is set so that XLS does not fail earlier for lack of fields.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = request({a, c.file});
    r.fieldCodes = {1};
    xls::TXlsFile book;
    for (const std::string& error : {errorOf([&] { ExportMetastock(r, '/'); }), errorOf([&] { ExportXLS(r, book); })}) {
      EXPECT_PRED2(lptest::mentions, error, c.file);
      EXPECT_PRED2(lptest::mentions, error, c.reason);
    }
  }
}

// Enough bars that the text goes out in several pieces.
TEST_F(MetastockExport, StreamedPiecesAndTheFileHoldTheSameBytesAndAFailureKeepsTheOldFile) {
  // Three series of 1500 days each, using only the days `store::DiaUtil` accepts. This is enough
  // to make the writer emit more than two pieces.
  std::vector<std::string> series;
  for (const char* name : {"abcd3.lp", "efgh4.lp", "ijkl11.lp"}) {
    std::vector<store::TRegistroLP> days;
    for (std::uint16_t d = jan2004(2); days.size() < 1500; ++d)
      if (store::DiaUtil(d)) days.push_back(lpDay(d, 10, 12, 9, 11 + d % 7, 1000 + d, d % 50));
    series.push_back(lp(name, days));
  }
  const auto r = request(series, 1500);
  const std::string whole = ExportMetastock(r, '/');
  std::vector<std::size_t> pieces;
  std::string joined;
  // The pieces handed to the sink, joined in order, must equal the single-string export.
  writeMetastock(r, '/', [&](std::string_view bytes) {
    pieces.push_back(bytes.size());
    joined += bytes;
  });
  EXPECT_EQ(joined, whole);
  EXPECT_GT(pieces.size(), 2u);

  const auto file = dir / "saida.txt";
  exportMetastockFile(r, '/', file);
  EXPECT_EQ(lptest::TempDir::read(file), whole);

  // A series that does not load after bytes went out, and a disk that fills up.
  auto broken = r;
  // The appended missing series fails after earlier series have already been written. The file
  // must still hold the previous export untouched.
  broken.series.push_back((dir / "falta.lp").string());
  EXPECT_PRED2(lptest::mentions, errorOf([&] { exportMetastockFile(broken, '-', file); }), "falta.lp");
  EXPECT_EQ(lptest::TempDir::read(file), whole);
  // Writes to saida.txt are made to fail past 100000. `clear` runs before the checks so the file
  // can be read back.
  platform::FileFaults::failWritesAfter("saida.txt", 100000);
  const std::string error = errorOf([&] { exportMetastockFile(r, '-', file); });
  platform::FileFaults::clear();
  EXPECT_PRED2(lptest::mentions, error, file.string());
  EXPECT_EQ(lptest::TempDir::read(file), whole);
  // Four entries remain: the three series and saida.txt. A temporary file from the failed runs
  // would make five.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);  // no temporary left
}

TEST(MetastockTicker, CutsFromTheFirstPointAtMostTenCharacters) {
  // The ticker is the upper-cased base name cut at its first point, whether the path uses slashes
  // or backslashes. A name with no point is kept whole.
  EXPECT_EQ(metastockTicker("/dados/lps/abcd3.lp"), "ABCD3");
  EXPECT_EQ(metastockTicker("petr4.sa.lp"), "PETR4");
  EXPECT_EQ(metastockTicker("C:\\LP\\vale5.lp"), "VALE5");
  EXPECT_EQ(metastockTicker("abc.123456789012.lp"), "ABC012.LP");
  EXPECT_EQ(metastockTicker("semponto"), "SEMPONTO");
}

class XlsExport : public MetastockExport {
 protected:
  // Exports into a file and answers what the independent reader sees.
  std::string exported(const SheetExportRequest& r, int* rows = nullptr) {
    xls::TXlsFile book;
    // `ExportXLS` returns the number of rows written, heading rows included.
    const int reached = ExportXLS(r, book);
    if (rows) *rows = reached;
    const auto file = dir / "saida.xls";
    book.SaveToFile(file);
    const auto [status, output] = lptest::readWorkbook(file);
    // Status 77 from the reader becomes a "skip:" answer, which the tests turn into `GTEST_SKIP`.
    if (status == 77) return "skip: " + output;
    EXPECT_EQ(status, 0) << output;
    return output;
  }
};

// Each dump line is row, column, kind and value, after a first line giving the row and column
// counts. Column 0 holds dates, and each series takes one column per field: a in 1 and 2, b in 3
// and 4. Rows start at 2 after the headings, with one row per weekday, so 2 + 5 = 7. Series labels
// come out lower-cased, and a day without data for a series leaves its cells empty.
TEST_F(XlsExport, LinesSeriesWithDifferentHistoriesUpByDateOneRowPerWeekday) {
  const auto a = lp("ABCD3.lp", {lpDay(jan2004(2), 1, 1, 1, 10.5, 100), lpDay(jan2004(5), 1, 1, 1, 11.25, 200),
                                 lpDay(jan2004(7), 1, 1, 1, 12, 300)});
  const auto b = lp("xyz.lp", {lpDay(jan2004(6), 1, 1, 1, 20, 5), lpDay(jan2004(7), 1, 1, 1, 21, 6)});
  auto r = request({a, b});
  r.fieldCodes = {fieldCode("Fechamento"), fieldCode("Volume")};
  int rows = 0;
  const std::string cells = exported(r, &rows);
  if (cells.starts_with("skip")) GTEST_SKIP() << cells;
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(cells,
            "7\t5\n"
            "0\t0\tlabel\tData\n0\t1\tlabel\tabcd3.lp\n0\t3\tlabel\txyz.lp\n"
            "2\t0\tdate\t2004-01-02\n2\t1\tnumber\t10.5\n2\t2\tnumber\t100.0\n"
            "3\t0\tdate\t2004-01-05\n3\t1\tnumber\t11.25\n3\t2\tnumber\t200.0\n"
            "4\t0\tdate\t2004-01-06\n4\t3\tnumber\t20.0\n4\t4\tnumber\t5.0\n"
            "5\t0\tdate\t2004-01-07\n5\t1\tnumber\t12.0\n5\t2\tnumber\t300.0\n5\t3\tnumber\t21.0\n5\t4\tnumber\t6.0\n"
            "6\t0\tdate\t2004-01-08\n");
}

TEST_F(XlsExport, WeeklySeriesStillGetOneRowPerWeekdayAndFieldsInListOrder) {
  // With today set to the 13th, the sheet runs from January 5 to 13: five weekdays, then the 12th
  // and 13th, plus two headings, giving 9 rows.
  setToday(13);
  const auto a =
      lp("abcd3.lp", {lpDay(jan2004(6), 10, 11, 9, 10.5, 100, 5), lpDay(jan2004(9), 10.5, 12, 10, 11, 200, 6),
                      lpDay(jan2004(12), 11, 11.5, 10.5, 11.25, 50, 2)});
  auto r = request({a});
  r.today = store::Hoje;
  r.periodicity = kWeekly;
  // Columns follow this list, not code order. "Minimo" without the accent still finds the low, and
  // code 0 gives a column of zeros.
  r.fieldCodes = {fieldCode("Negócios"), fieldCode("Máximo"), fieldCode("Minimo"), fieldCode("Abertura"), 0};
  const std::string cells = exported(r);
  if (cells.starts_with("skip")) GTEST_SKIP() << cells;
  EXPECT_EQ(cells,
            "9\t6\n"
            "0\t0\tlabel\tData\n0\t1\tlabel\tabcd3.lp\n"
            "2\t0\tdate\t2004-01-05\n2\t1\tnumber\t0.0\n2\t2\tnumber\t12.0\n2\t3\tnumber\t9.0\n"
            "2\t4\tnumber\t10.0\n2\t5\tnumber\t0.0\n"
            "3\t0\tdate\t2004-01-06\n4\t0\tdate\t2004-01-07\n5\t0\tdate\t2004-01-08\n6\t0\tdate\t2004-01-09\n"
            "7\t0\tdate\t2004-01-12\n7\t1\tnumber\t2.0\n7\t2\tnumber\t11.5\n7\t3\tnumber\t10.5\n"
            "7\t4\tnumber\t11.0\n7\t5\tnumber\t0.0\n"
            "8\t0\tdate\t2004-01-13\n");
}

// `ExportXLS` returns 2 + 5 rows for five bars. With today on Saturday the 10th, one more row is
// returned, ending on Friday the 9th.
TEST_F(XlsExport, BarsLimitTheHistoryAndWeekendsGetNoRow) {
  // Five bars of a series ending today reach back to Friday 2.
  const auto a = lp("abcd3.lp", lptest::lpDayRange(jan2004(1) - 40, 48));
  auto r = request({a}, 5);
  r.fieldCodes = {1};
  xls::TXlsFile book;
  EXPECT_EQ(ExportXLS(r, book), 2 + 5);

  setToday(10);  // a Saturday: the last row is Friday 9, without values
  r.today = store::Hoje;
  EXPECT_EQ(ExportXLS(r, book), 2 + 6);
}

TEST_F(XlsExport, Refusals) {
  const auto a = lp("abcd3.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  const auto empty = lp("vazia.lp", {});
  auto r = request({a});
  xls::TXlsFile book;
  // With no fields the XLS export refuses before anything else.
  EXPECT_EQ(errorOf([&] { ExportXLS(r, book); }), "Nenhum campo selecionado");
  r.fieldCodes = {1};
  r.series = {a, empty};
  // Unlike the Metastock export, XLS refuses an empty series and names it.
  EXPECT_PRED2(lptest::mentions, errorOf([&] { ExportXLS(r, book); }), empty);

  struct Case {
    const char* what;
    std::size_t series;
    std::size_t fields;
    int bars;
    const char* part;
  };
  // A series of 23000 days, so that 20000 bars can exceed the row limit of the XLS format.
  const auto old = lp("velha.lp", lptest::lpDayRange(jan2004(1) - 30000, 23000));
  for (const Case& c :
       {Case{"no series", 0, 1, 1, "Nenhuma série selecionada"},
        Case{"1001 series", 1001, 1, 1, "Máximo de 1000 séries"}, Case{"257 columns", 64, 4, 1, "257 colunas"},
        Case{"255 series of one field fit", 255, 1, 1, ""},
        Case{"too many rows", 1, 1, 20000, "reduza o número de barras"}}) {
    SCOPED_TRACE(c.what);
    // 64 series of 4 fields plus the date column make 257 columns, which is refused. 255
    // single-field series plus the date make 256, which fits.
    r.series.assign(c.series, c.bars > 1 ? old : a);
    r.fieldCodes.assign(c.fields, 1);
    r.bars = c.bars;
    const std::string error = errorOf([&] { ExportXLS(r, book); });
    if (*c.part)
      EXPECT_PRED2(lptest::mentions, error, c.part);
    else
      EXPECT_EQ(error, "(no error)");
  }
}

class XlsxExport : public MetastockExport {
 protected:
  std::string exported(const SheetExportRequest& r, int* rows = nullptr) {
    // The reader reports the date format given here in lower case, as "dd/mm/yyyy".
    xls::XlsxFile book("dd/MM/yyyy");
    const int reached = ExportXLSX(r, book);
    if (rows) *rows = reached;
    const auto file = dir / "saida.xlsx";
    book.saveToFile(file);
    const auto [status, output] = lptest::readXlsx(file);
    if (status == 77) return "skip: " + output;
    EXPECT_EQ(status, 0) << output.substr(0, 2000);
    return output;
  }
};

// Unlike the XLS dump, row 1 names each column's field. Price formats vary by value: 10.5 and 20
// get three decimals, 0.25 gets four and 1234.5 gets one, while volumes and Negócios get "0".
TEST_F(XlsxExport, NamesEachColumnsFieldAndFormatsDatesPricesAndVolumes) {
  const auto a = lp("ABCD3.lp", {lpDay(jan2004(2), 1, 1, 1, 10.5, 100), lpDay(jan2004(5), 1, 1, 1, 0.25, 200),
                                 lpDay(jan2004(7), 1, 1, 1, 1234.5, 300)});
  const auto b = lp("xyz.lp", {lpDay(jan2004(6), 1, 1, 1, 20, 5, 7)});
  auto r = request({a, b});
  r.fieldCodes = {fieldCode("Fechamento"), fieldCode("Volume"), fieldCode("Negócios")};
  int rows = 0;
  const std::string cells = exported(r, &rows);
  if (cells.starts_with("skip")) GTEST_SKIP() << cells;
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(cells,
            "7\t7\n"
            "0\t0\tlabel\tData\tGeneral\n0\t1\tlabel\tabcd3.lp\tGeneral\n0\t4\tlabel\txyz.lp\tGeneral\n"
            "1\t1\tlabel\tFechamento\tGeneral\n1\t2\tlabel\tVolume\tGeneral\n1\t3\tlabel\tNegócios\tGeneral\n"
            "1\t4\tlabel\tFechamento\tGeneral\n1\t5\tlabel\tVolume\tGeneral\n1\t6\tlabel\tNegócios\tGeneral\n"
            "2\t0\tdate\t2004-01-02\tdd/mm/yyyy\n2\t1\tnumber\t10.5\t0.000\n2\t2\tnumber\t100.0\t0\n"
            "2\t3\tnumber\t0.0\t0\n"
            "3\t0\tdate\t2004-01-05\tdd/mm/yyyy\n3\t1\tnumber\t0.25\t0.0000\n3\t2\tnumber\t200.0\t0\n"
            "3\t3\tnumber\t0.0\t0\n"
            "4\t0\tdate\t2004-01-06\tdd/mm/yyyy\n4\t4\tnumber\t20.0\t0.000\n4\t5\tnumber\t5.0\t0\n"
            "4\t6\tnumber\t7.0\t0\n"
            "5\t0\tdate\t2004-01-07\tdd/mm/yyyy\n5\t1\tnumber\t1234.5\t0.0\n5\t2\tnumber\t300.0\t0\n"
            "5\t3\tnumber\t0.0\t0\n"
            "6\t0\tdate\t2004-01-08\tdd/mm/yyyy\n");
}

// The same two sheets that XLS refuses, 257 columns and 20000 bars, must succeed here with more
// rows than the stated limits.
TEST_F(XlsxExport, TakesSheetsTheOldFormatRefuses) {
  const auto a = lp("abcd3.lp", {lpDay(jan2004(5), 1, 2, 0.5, 1.5)});
  const auto old = lp("velha.lp", lptest::lpDayRange(jan2004(1) - 30000, 23000));
  const struct {
    const char* what;
    std::size_t series;
    std::size_t fields;
    int bars;
    int moreRowsThan;
  } cases[] = {
      {"257 columns", 64, 4, 1, 2},
      {"more rows than 16,384", 1, 1, 20000, 16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = request({});
    r.series.assign(c.series, c.bars > 1 ? old : a);
    r.fieldCodes.assign(c.fields, 1);
    r.bars = c.bars;
    xls::XlsxFile book("dd/MM/yyyy");
    EXPECT_GT(ExportXLSX(r, book), c.moreRowsThan);
  }
}

TEST(AutoFileName, IsTodayDayFirst) {
  // With the clock fixed, the name is day, month and two-digit year joined by hyphens. The clock
  // source and the store's today are reset afterwards so later tests see the real date.
  platform::setClockSource([] { return platform::LocalDateTime{2079, 6, 4, 0, 0, 0, 0}; });
  store::updateToday();
  EXPECT_EQ(AutoFileName("txt"), "04-06-79.txt");
  platform::setClockSource({});
  store::updateToday();
}

}  // namespace
}  // namespace lpsheet
