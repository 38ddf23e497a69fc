/*
 * Tests XlsxFile, which takes a short-date pattern, gives each number its own decimals or
 * scientific form, and takes cells row by row. Format codes are checked directly. Saved files go
 * through an outside reader that lists each cell with its format code, and the tests skip on
 * status 77. Saves must keep the old file when writes, opens or renames fail.
 */
#include "xls/xlsx_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

namespace {

using xls::EXlsError;
using xls::XlsxFile;

// Pattern letters become lower case, and quoted text and non-ASCII characters are escaped one by
// one with a backslash. A doubled quote stands for one escaped apostrophe, while separators such
// as /, - and . pass unchanged.
TEST(XlsxFileTest, FormatCodesOfShortDatesAndNotations) {
  const struct {
    const char* pattern;
    const char* code;
  } dates[] = {
      {"dd/MM/yyyy", "dd/mm/yyyy"},        {"d/M/yy", "d/m/yy"},
      {"yyyy-MM-dd", "yyyy-mm-dd"},        {"dd.MM.yyyy", "dd.mm.yyyy"},
      {"dd 'de' MMMM", R"(dd \d\e mmmm)"}, {"dd''MM", R"(dd\'mm)"},
      {"yyyy年MM月", R"(yyyy\年mm\月)"},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(XlsxFile::dateFormatCode(c.pattern), c.code);
  }
  // The first member is the count of decimals, with a negative count giving none; the second
  // switches to scientific notation.
  EXPECT_EQ(XlsxFile::numberFormatCode({0, false}), "0");
  EXPECT_EQ(XlsxFile::numberFormatCode({2, false}), "0.00");
  EXPECT_EQ(XlsxFile::numberFormatCode({3, true}), "0.000E+00");
  EXPECT_EQ(XlsxFile::numberFormatCode({-1, false}), "0");
}

TEST(XlsxFileTest, IndependentReaderSeesDatesInTheShortDateAndNumbersWithTheirDecimals) {
  const lptest::TempDir dir;
  XlsxFile sheet("dd/MM/yyyy");
  sheet.label(0, 0, "Data");
  sheet.label(0, 1, "Fechamento");
  sheet.label(0, 2, "Negócios");
  sheet.date(1, 0, 45296);  // 5 January 2024
  sheet.number(1, 1, 12.5, {3, false});
  sheet.number(1, 2, 1234, {0, false});
  sheet.date(2, 0, 61);
  sheet.number(2, 1, 0.000123, {2, true});
  const auto file = dir / "leitura.xlsx";
  sheet.saveToFile(file);

  const auto [status, output] = lptest::readXlsx(file);
  if (status == 77) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output;
  // Labels read back with the General code, dates with the code made from the pattern, and numbers
  // with the code from their decimals; 1234 at zero decimals still reads as the number 1234.0.
  EXPECT_EQ(output,
            "3\t3\n"
            "0\t0\tlabel\tData\tGeneral\n"
            "0\t1\tlabel\tFechamento\tGeneral\n"
            "0\t2\tlabel\tNegócios\tGeneral\n"
            "1\t0\tdate\t2024-01-05\tdd/mm/yyyy\n"
            "1\t1\tnumber\t12.5\t0.000\n"
            "1\t2\tnumber\t1234.0\t0\n"
            "2\t0\tdate\t1900-03-01\tdd/mm/yyyy\n"
            "2\t1\tnumber\t0.000123\t0.00E+00\n");
}

// 300 columns and 20,000 rows are past what TXlsFile::fitsReaders allows, yet they must come back
// complete. The first output line gives rows and columns, each further line one cell, and the last
// line the last cell written.
TEST(XlsxFileTest, SheetsBeyondTheOldFormatsLimitsReadBackWhole) {
  const struct {
    const char* name;
    int rows, cols;
  } sizes[] = {{"300 columns", 2, 300}, {"20,000 rows", 20000, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.name);
    const lptest::TempDir dir;
    XlsxFile sheet("dd/MM/yyyy");
    for (int row = 0; row < size.rows; ++row)
      for (int col = 0; col < size.cols; ++col) sheet.number(row, col, row * 1000 + col, {0, false});
    const auto file = dir / "grande.xlsx";
    sheet.saveToFile(file);

    const auto [status, output] = lptest::readXlsx(file);
    if (status == 77) GTEST_SKIP() << output;
    // Only the first 2000 characters of a failing listing are shown, since a full one runs to
    // 40,000 lines.
    ASSERT_EQ(status, 0) << output.substr(0, 2000);
    std::istringstream lines(output);
    std::string first, line, last;
    std::getline(lines, first);
    int cells = 0;
    while (std::getline(lines, line)) {
      last = line;
      ++cells;
    }
    EXPECT_EQ(first, std::to_string(size.rows) + "\t" + std::to_string(size.cols));
    EXPECT_EQ(cells, size.rows * size.cols);
    const int lastRow = size.rows - 1, lastCol = size.cols - 1;
    EXPECT_EQ(last, std::to_string(lastRow) + "\t" + std::to_string(lastCol) + "\tnumber\t" +
                        std::to_string(lastRow * 1000 + lastCol) + ".0\t0");
  }
}

// Rows may not go back, indexes must stay below kMaxRows and kMaxCols, and a 40,000-character
// label is too long. After these refusals the sheet still takes a cell in row 5 at the last
// column.
TEST(XlsxFileTest, RefusesCellsItCannotPlace) {
  XlsxFile sheet("dd/MM/yyyy");
  sheet.label(3, 0, "linha 4");
  EXPECT_THROW(sheet.label(2, 0, "linha passada"), EXlsError) << "rows stream in order";
  EXPECT_THROW(sheet.number(4, XlsxFile::kMaxCols, 1, {}), EXlsError);
  EXPECT_THROW(sheet.number(XlsxFile::kMaxRows, 0, 1, {}), EXlsError);
  EXPECT_THROW(sheet.label(5, 0, std::string(40000, 'x')), EXlsError);
  sheet.number(5, XlsxFile::kMaxCols - 1, 1, {});
}

// Each fault gets a fresh 500-row sheet. The message is caught by hand and stays empty when
// nothing is raised, which fails the check that it names the file.
TEST(XlsxFileTest, FailedSaveKeepsTheOldFileAndNamesIt) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> inject;
  } faults[] = {
      {"write cut midway", [](const std::string& part) { platform::FileFaults::failWritesAfter(part, 100); }},
      {"temporary not created", [](const std::string& part) { platform::FileFaults::failOpens(part); }},
      {"rename refused", [](const std::string& part) { platform::FileFaults::failRenames(part); }},
  };
  const lptest::TempDir dir;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    const auto file = dir.write("serie.xlsx", "old workbook");
    XlsxFile sheet("dd/MM/yyyy");
    for (int row = 0; row < 500; ++row) sheet.number(row, 0, row, {2, false});
    fault.inject(dir.path().string());
    std::string message;
    try {
      sheet.saveToFile(file);
    } catch (const EXlsError& e) {
      message = e.what();
    }
    // Cleared before the checks, so reading the file back and the next case run without the fault.
    platform::FileFaults::clear();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(lptest::TempDir::read(file), "old workbook");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"serie.xlsx"});
  }
}

}  // namespace
