/*
 * Checks TXlsFile's saved stream byte for byte. The helpers split SaveToStream output into
 * records, each a 16-bit little-endian number and length followed by that many data bytes, then
 * pick records by number and compare their hex: cells are numbers 2 to 4, format texts 0x1E, the
 * format count 0x1F and the dimensions 0x00. The tests cover the fixed records of an empty book,
 * cell order, the appended date format, Clear, text conversion and cutting, and refused input,
 * which must leave the stream unchanged. They also check that SaveToFile replaces a file and keeps
 * the old one when writes, opens or renames fail. Two tests hand the saved file to an outside
 * reader and skip when it returns status 77.
 */
#include "xls/xls_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/workbook_reader.h"

namespace {

using xls::EXlsError;
using xls::TXlsFile;

// Verbatim from the format table the writer must reproduce.
const std::array<std::string, 27> kBuiltIns = {
    R"(General)",
    R"(0)",
    R"(0.00)",
    R"(#,##0)",
    R"(#,##0.00)",
    R"("R$"#,##0_);\("R$"#,##0\))",
    R"("R$"#,##0_);[Red]\("R$"#,##0\))",
    R"("R$"#,##0.00_);\("R$"#,##0.00\))",
    R"("R$"#,##0.00_);[Red]\("R$"#,##0.00\))",
    R"(0%)",
    R"(0.00%)",
    R"(0.00E+00)",
    R"(dd/mm/yy)",
    R"(dd/mmm/yy)",
    R"(dd/mmm)",
    R"(mmm/yy)",
    R"(h:mm\ AM/PM)",
    R"(h:mm:ss\ AM/PM)",
    R"(hh:mm)",
    R"(hh:mm:ss)",
    R"(dd/mm/yy\ hh:mm)",
    R"(dd\-mmm\-yy)",
    R"("R$"#,##0.00;[Red]"R$"#,##0.00)",
    R"(#,##0.00;[Red]#,##0.00)",
    R"(##0.0E+0)",
    R"(mm:ss)",
    R"(@)",
};

// Upper-case hex of each byte, separated by single spaces, so a mismatch prints readably; e.g. the
// bytes 0x0A 0xFF give "0A FF", and an empty input gives an empty string.
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

// One record as parse finds it: its number, its data without the 4-byte header, and the full bytes
// so a test can compare a whole record at once.
struct Record {
  int number = 0;
  std::string data;
  std::string bytes;  // header and data
};

// Low byte first: the bytes 0x34 0x12 give 0x1234. Both bytes must exist, and the casts to
// unsigned char keep bytes above 0x7F from sign-extending.
int le16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Splits a stream into records; the lengths must account for every byte.
std::vector<Record> parse(const std::string& stream) {
  std::vector<Record> records;
  std::size_t at = 0;
  // A record needs its 4 header bytes. A header whose length runs past the end stops the loop, so
  // a truncated stream leaves `at` short of the size and fails the check below.
  while (at + 4 <= stream.size()) {
    const auto length = static_cast<std::size_t>(le16(stream, at + 2));
    if (at + 4 + length > stream.size()) break;
    // E.g. a header with length 2 yields 2 data bytes and 6 full bytes, and moves `at` forward by
    // 6.
    records.push_back({le16(stream, at), stream.substr(at + 4, length), stream.substr(at, 4 + length)});
    at += 4 + length;
  }
  EXPECT_EQ(at, stream.size()) << "stream does not end on a record boundary";
  return records;
}

// Saves into a fresh string on each call, so two calls can be compared as whole outputs.
std::string saved(const TXlsFile& book) {
  std::string stream;
  book.SaveToStream(stream);
  return stream;
}

// Re-parses the whole stream on every call; the records found keep their stream order.
std::vector<Record> recordsOf(const TXlsFile& book, int number) {
  std::vector<Record> found;
  for (auto& record : parse(saved(book)))
    if (record.number == number) found.push_back(std::move(record));
  return found;
}

std::vector<Record> cellsOf(const TXlsFile& book) {
  std::vector<Record> cells;
  for (auto& record : parse(saved(book)))
    if (record.number >= 2 && record.number <= 4) cells.push_back(std::move(record));
  return cells;
}

// A format record's data is one length byte followed by that many text bytes. The check ties that
// byte to the record size, and the returned texts drop it.
std::vector<std::string> formatTexts(const TXlsFile& book) {
  std::vector<std::string> texts;
  for (const auto& record : recordsOf(book, 0x1E)) {
    EXPECT_EQ(static_cast<unsigned char>(record.data[0]), record.data.size() - 1);
    texts.push_back(record.data.substr(1));
  }
  return texts;
}

// .at(0) throws when the stream has no such record, which fails the test instead of reading past
// the vector.
std::string dimensionsOf(const TXlsFile& book) { return hex(recordsOf(book, 0x00).at(0).bytes); }

std::string formatCountOf(const TXlsFile& book) { return hex(recordsOf(book, 0x1F).at(0).bytes); }

// Runs the call and returns the message of the EXlsError it raises; any other exception passes
// through. When nothing is raised, it records a failure and returns an empty string, so the find
// checks on the result fail too.
template <typename F>
std::string errorOf(F&& call) {
  try {
    call();
  } catch (const EXlsError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no EXlsError raised";
  return {};
}

TEST(XlsFileTest, EmptyWorkbookHoldsOnlyTheFixedRecords) {
  const TXlsFile book;
  const auto records = parse(saved(book));

  // 31 records: the 27 built-in format texts, at indexes 3 to 29, with three fixed records before
  // them and one after.
  ASSERT_EQ(records.size(), 31u);
  EXPECT_EQ(hex(records[0].bytes), "09 00 04 00 00 00 10 00");
  EXPECT_EQ(hex(records[1].bytes), "00 00 08 00 00 00 01 00 00 00 01 00");
  EXPECT_EQ(hex(records[2].bytes), "1F 00 02 00 19 00");
  EXPECT_EQ(hex(records[3].bytes), "1E 00 08 00 07 47 65 6E 65 72 61 6C");
  EXPECT_EQ(hex(records[30].bytes), "0A 00 00 00");
  const auto texts = formatTexts(book);
  // The texts must come out in exactly kBuiltIns order, since a text's position is the index
  // FormatIndex returns for it.
  EXPECT_EQ(std::vector<std::string>(kBuiltIns.begin(), kBuiltIns.end()), texts);
}

// Cell records come out in the order written. The first WriteDate appends the date format as the
// 28th text, index 27, and the stream ends with record 0x0A.
TEST(XlsFileTest, WorkedExampleCellsAreByteExact) {
  TXlsFile book;
  book.WriteLabel(0, 0, "Data");
  book.WriteDate(2, 0, 45000);
  book.WriteNumber(2, 1, 12.5);

  const auto cells = cellsOf(book);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(hex(cells[0].bytes), "04 00 0C 00 00 00 00 00 00 00 00 04 44 61 74 61");
  EXPECT_EQ(hex(cells[1].bytes), "02 00 09 00 02 00 00 00 00 1B 00 C8 AF");
  EXPECT_EQ(hex(cells[2].bytes), "03 00 0F 00 02 00 01 00 00 04 00 00 00 00 00 00 00 29 40");
  EXPECT_EQ(dimensionsOf(book), "00 00 08 00 00 00 03 00 00 00 02 00");
  EXPECT_EQ(formatCountOf(book), "1F 00 02 00 1A 00");
  const auto texts = formatTexts(book);
  ASSERT_EQ(texts.size(), 28u);
  EXPECT_EQ(texts[27], "d/m/a");
  EXPECT_EQ(parse(saved(book)).back().number, 0x0A);
}

// Writing one cell twice keeps both records: the two row-3 records stay in their own places around
// the row-1 record, and the later one does not replace the first.
TEST(XlsFileTest, CellsKeepTheOrderOfAdditionIncludingRepeats) {
  TXlsFile book;
  book.WriteNumber(3, 0, 1.0);
  book.WriteNumber(1, 0, 2.0);
  book.WriteNumber(3, 0, 3.0);

  const auto cells = cellsOf(book);
  ASSERT_EQ(cells.size(), 3u);
  // The first two data bytes of a cell record hold its row.
  EXPECT_EQ(le16(cells[0].data, 0), 3);
  EXPECT_EQ(le16(cells[1].data, 0), 1);
  EXPECT_EQ(hex(cells[2].bytes), "03 00 0F 00 03 00 00 00 00 04 00 00 00 00 00 00 00 08 40");
}

// The date format is appended once per book, not once per date. Clear removes cells but keeps
// appended formats, so a date written after Clear reuses index 27 and the count record does not
// grow.
TEST(XlsFileTest, DateFormatIsAppendedOnceAndOutlivesClear) {
  TXlsFile book;
  book.WriteDate(0, 0, 1);
  book.WriteDate(1, 0, 2);
  EXPECT_EQ(formatTexts(book).size(), 28u);
  EXPECT_EQ(book.FormatIndex("d/m/a"), 27);

  book.Clear();
  book.WriteDate(4, 0, 3);
  EXPECT_EQ(formatTexts(book).size(), 28u);
  EXPECT_EQ(formatCountOf(book), "1F 00 02 00 1A 00");
  const auto cells = cellsOf(book);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(hex(cells[0].bytes), "02 00 09 00 04 00 00 00 00 1B 00 03 00");
}

// Saving must repeat without side effects, and after Clear the dimensions come only from cells
// written since.
TEST(XlsFileTest, ClearAfterSaveLeavesOnlyTheNewCells) {
  TXlsFile book;
  book.WriteLabel(0, 0, "x");
  book.WriteNumber(9, 8, 1.0);
  const auto first = saved(book);
  EXPECT_EQ(saved(book), first) << "saving must not change the workbook";

  book.Clear();
  book.WriteNumber(7, 2, 3.0);
  EXPECT_EQ(dimensionsOf(book), "00 00 08 00 07 00 08 00 02 00 03 00");
  EXPECT_EQ(cellsOf(book).size(), 1u);
}

// Dimensions combine the smallest and largest row and column over all cells, which may come from
// different cells, as in the third case. 65534 is the largest index accepted in either direction.
TEST(XlsFileTest, DimensionsCoverTheWrittenCells) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    const char* dimensions;
  };
  const Case cases[] = {
      {"one cell at 5,3", {{5, 3}}, "00 00 08 00 05 00 06 00 03 00 04 00"},
      {"origin", {{0, 0}}, "00 00 08 00 00 00 01 00 00 00 01 00"},
      {"bounds from different cells", {{4, 7}, {2, 9}, {6, 1}}, "00 00 08 00 02 00 07 00 01 00 0A 00"},
      {"largest indexes", {{65534, 65534}}, "00 00 08 00 FE FF FF FF FE FF FF FF"},
  };
  // A new book per case, so bounds never carry over from one case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TXlsFile book;
    for (const auto& [row, col] : c.cells) book.WriteNumber(row, col, 0.0);
    EXPECT_EQ(dimensionsOf(book), c.dimensions);
  }
}

// Labels are converted from UTF-8 to one stored byte per character, and an empty label still makes
// a cell record. The two non-empty cases, five characters each with different UTF-8 byte counts,
// give records of the same size.
TEST(XlsFileTest, LabelsAreStoredAsWindows1252) {
  struct Case {
    const char* text;
    const char* record;
  };
  const Case cases[] = {
      {"", "04 00 08 00 01 00 02 00 00 00 00 00"},
      {"Preço", "04 00 0D 00 01 00 02 00 00 00 00 05 50 72 65 E7 6F"},
      {"€ ção", "04 00 0D 00 01 00 02 00 00 00 00 05 80 20 E7 E3 6F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TXlsFile book;
    book.WriteLabel(1, 2, c.text);
    const auto cells = cellsOf(book);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(hex(cells[0].bytes), c.record);
  }
}

TEST(XlsFileTest, LongTextsKeepTheirFirst255Bytes) {
  std::string accented;
  for (int i = 0; i < 300; ++i) accented += "é";  // two UTF-8 bytes, one stored byte
  TXlsFile book;
  book.WriteLabel(0, 0, accented);
  const auto cells = cellsOf(book);
  ASSERT_EQ(cells.size(), 1u);
  // 300 'é' are 600 UTF-8 bytes but 300 stored bytes, and only 255 of them remain. The data holds
  // 7 bytes, a length byte of 255 and the 255 kept bytes: 263 in all.
  EXPECT_EQ(le16(cells[0].bytes, 2), 8 + 255);
  EXPECT_EQ(cells[0].data.substr(7), std::string(1, '\xFF') + std::string(255, '\xE9'));

  const std::string longFormat(300, '0');
  // Format texts are cut to 255 bytes as well, and lookup compares the cut text, so a second
  // request for the same long format returns 27 and does not append again.
  EXPECT_EQ(book.FormatIndex(longFormat), 27);
  EXPECT_EQ(book.FormatIndex(longFormat), 27) << "a cut text must find its own entry";
  EXPECT_EQ(formatTexts(book).back(), std::string(255, '0'));
}

// Lookup is an exact, case-sensitive match over the built-in and appended texts. An unmatched text
// is appended at the next index and found there later, as "general" shows.
TEST(XlsFileTest, FormatIndexFindsExactTextsAndAppendsOthers) {
  TXlsFile book;
  EXPECT_EQ(book.FormatIndex("General"), 0);
  EXPECT_EQ(book.FormatIndex("#,##0.00"), 4);
  EXPECT_EQ(book.FormatIndex(R"("R$"#,##0.00;[Red]"R$"#,##0.00)"), 22);
  EXPECT_EQ(book.FormatIndex("@"), 26);
  EXPECT_EQ(book.FormatIndex("general"), 27);
  EXPECT_EQ(book.FormatIndex("0.0"), 28);
  EXPECT_EQ(book.FormatIndex("general"), 27);
  EXPECT_EQ(formatCountOf(book), "1F 00 02 00 1B 00");
}

// isWritableText is static and needs no book. Refusals quote the whole text and the character
// outside the code page, and a byte that is not valid UTF-8, such as the lone lead byte 0xC3, is
// named in hex.
TEST(XlsFileTest, TextsOutsideWindows1252AreRefusedByName) {
  EXPECT_TRUE(TXlsFile::isWritableText("Índice € ç"));
  EXPECT_FALSE(TXlsFile::isWritableText("Índice Ω"));

  TXlsFile book;
  const auto before = saved(book);
  const auto labelError = errorOf([&] { book.WriteLabel(0, 0, "Índice Ω"); });
  EXPECT_NE(labelError.find("\"Índice Ω\""), std::string::npos) << labelError;
  EXPECT_NE(labelError.find("\"Ω\""), std::string::npos) << labelError;
  const auto formatError = errorOf([&] { book.FormatIndex("0 ₽"); });
  EXPECT_NE(formatError.find("\"0 ₽\""), std::string::npos) << formatError;
  const auto byteError = errorOf([&] { book.WriteLabel(0, 0, "a\xC3"); });
  EXPECT_NE(byteError.find("0xC3"), std::string::npos) << byteError;
  // Each refusal happens before anything is added to the book.
  EXPECT_EQ(saved(book), before) << "a refused text must leave the workbook unchanged";
}

// Each of the three writers refuses rows and columns outside 0 to 65534, with a message naming the
// index. The date writer refuses before it appends its format, so the stream stays that of an
// empty book.
TEST(XlsFileTest, IndexesTheFormatCannotHoldAreRefused) {
  struct Case {
    int row;
    int col;
    const char* named;
  };
  const Case cases[] = {
      {65535, 0, "Linha 65535"},
      {-1, 0, "Linha -1"},
      {0, 65535, "Coluna 65535"},
      {0, 100000, "Coluna 100000"},
  };
  TXlsFile book;
  const auto empty = saved(book);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const std::function<void()> writes[] = {
        [&] { book.WriteLabel(c.row, c.col, "x"); },
        [&] { book.WriteNumber(c.row, c.col, 1.0); },
        [&] { book.WriteDate(c.row, c.col, 1); },
    };
    for (const auto& write : writes) {
      const auto message = errorOf(write);
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
  }
  EXPECT_EQ(saved(book), empty) << "refused cells must add nothing, not even the date format";
}

// The static form takes counts, and the book form takes its written cells. Row index 16383 and
// column 255 still fit, one more in either does not, and Clear resets the result.
TEST(XlsFileTest, ReaderLimitsTellWhetherASheetIsReadWhole) {
  EXPECT_TRUE(TXlsFile::fitsReaders(TXlsFile::kReaderMaxRows, TXlsFile::kReaderMaxCols));
  EXPECT_FALSE(TXlsFile::fitsReaders(16385, 1));
  EXPECT_FALSE(TXlsFile::fitsReaders(1, 257));

  TXlsFile book;
  EXPECT_TRUE(book.fitsReaders());
  book.WriteNumber(16383, 255, 1.0);
  EXPECT_TRUE(book.fitsReaders());
  book.WriteNumber(0, 256, 1.0);
  EXPECT_FALSE(book.fitsReaders());
  book.Clear();
  book.WriteNumber(16384, 0, 1.0);
  EXPECT_FALSE(book.fitsReaders());
}

// Names of the entries in dir, in the order the directory lists them. The tests expect only the
// target file, so any temporary file left behind shows up.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

// Each test starts with a label and 48 rows (2 to 49), each holding a date and a number. With the
// 27 format records on top, a save writes far more than the 100 bytes after which one injected
// fault cuts writes.
class XlsSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book.WriteLabel(0, 0, "Data");
    for (int row = 2; row < 50; ++row) {
      book.WriteDate(row, 0, static_cast<std::uint16_t>(45000 + row));
      book.WriteNumber(row, 1, row * 1.5);
    }
  }
  // Faults are cleared even when a test stops midway, so none leak into later tests.
  void TearDown() override { platform::FileFaults::clear(); }

  lptest::TempDir dir;
  TXlsFile book;
};

// The old file holds 5000 bytes, more than the stream, so equality also shows that no old bytes
// remain past the new end.
TEST_F(XlsSaveTest, SaveToFileReplacesTheFileWithTheStreamBytes) {
  const auto file = dir.write("serie.xls", std::string(5000, 'x'));
  book.SaveToFile(file);
  EXPECT_EQ(lptest::TempDir::read(file), saved(book));
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"serie.xls"});
}

TEST_F(XlsSaveTest, FailedSaveKeepsTheOldFileAndNamesIt) {
  struct Fault {
    const char* name;
    std::function<void(const std::string&)> inject;
  };
  const Fault faults[] = {
      {"write cut midway", [](const std::string& part) { platform::FileFaults::failWritesAfter(part, 100); }},
      {"temporary not created", [](const std::string& part) { platform::FileFaults::failOpens(part); }},
      {"rename refused", [](const std::string& part) { platform::FileFaults::failRenames(part); }},
  };
  const std::string old = "old workbook";
  // Each case rewrites the old file first, so every fault starts from the same content.
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    const auto file = dir.write("serie.xls", old);
    fault.inject(dir.path().string());
    const auto message = errorOf([&] { book.SaveToFile(file); });
    // Cleared before the checks and before the next case writes its file, so only the save meets
    // the fault.
    platform::FileFaults::clear();
    // Whichever step fails, the error names the target file, the old content survives and no
    // temporary file remains.
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(lptest::TempDir::read(file), old);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"serie.xls"});
  }
}

// Writes labels with non-ASCII characters, dates, and numbers of several sizes, then checks the
// outside reader's listing. Status 77 skips the test with the reader's output as the reason; any
// other non-zero status fails it.
TEST(XlsFileTest, IndependentReaderSeesLabelsNumbersAndDates) {
  const lptest::TempDir dir;
  TXlsFile sheet;
  sheet.WriteLabel(0, 0, "Data");
  sheet.WriteLabel(0, 1, "Preço médio");
  sheet.WriteLabel(0, 2, "Ação € ç");
  sheet.WriteDate(2, 0, 61);  // 1 March 1900, the first day the serials agree
  sheet.WriteNumber(2, 1, 12.5);
  sheet.WriteNumber(2, 2, -0.001);
  sheet.WriteDate(3, 0, 36526);
  sheet.WriteNumber(3, 1, 1234567.891);
  sheet.WriteDate(4, 0, 45000);
  sheet.WriteNumber(4, 2, 1e9);
  const auto file = dir / "leitura.xls";
  sheet.SaveToFile(file);

  const auto [status, output] = lptest::readWorkbook(file);
  if (status == 77) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output;
  // First line: 5 rows and 3 columns, one past the highest indexes written (4 and 2). Then one
  // line per cell, in row order.
  EXPECT_EQ(output,
            "5\t3\n"
            "0\t0\tlabel\tData\n"
            "0\t1\tlabel\tPreço médio\n"
            "0\t2\tlabel\tAção € ç\n"
            "2\t0\tdate\t1900-03-01\n"
            "2\t1\tnumber\t12.5\n"
            "2\t2\tnumber\t-0.001\n"
            "3\t0\tdate\t2000-01-01\n"
            "3\t1\tnumber\t1234567.891\n"
            "4\t0\tdate\t2023-03-15\n"
            "4\t2\tnumber\t1000000000.0\n");
}

}  // namespace
