/*
 * Golden-table tests for the bulk export. The export turns a range of day numbers, a list of asset
 * codes and a set of value items into a tab-separated table with CRLF line ends, one row per
 * business day and one column group per asset line. writeBulkTable writes into an output object
 * and fills a summary. exportBulkTable writes a named file and keeps the file's old contents when
 * anything fails. The last test rebuilds the table cell by cell from the store's day-by-day reader
 * and compares the block-wise reading against it.
 */
#include "apps/lpbulk/bulk_export.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "store/formatters.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "tests/lpbulk/string_output.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using lpbulk::BulkExportRequest;
using lpbulk::BulkExportSummary;
using lpbulk::ValueItem;

// Week of 3 January 2000: Monday is day 36528, Saturday 36533, the next Monday 36535.
constexpr std::uint16_t kSat = 36526, kMon = 36528, kTue = 36529, kWed = 36530, kFri = 36532, kSun2 = 36534,
                        kMon2 = 36535;

// ABCD4 holds the values of the formatter's edge cases and lacks Wednesday and
// Thursday; WXYZ3 has every day of the week, Saturday included.
class BulkExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // ABCD4's Monday carries the values whose formatting the golden strings pin: 12.5, 0, 25000,
    // 123456789 and 7.
    lptest::writeLp(dir / "ABCD4.LP", lptest::LpContent({
                                          lptest::lpDay(kMon, 1, 12.5f, 0, 25000, 123456789, 7),
                                          lptest::lpDay(kTue, 1, 150, 5.5f, 0.05f, 1500, 0),
                                          lptest::lpDay(kFri, 1, 10, 9, 9.5f),
                                          lptest::lpDay(kMon2, 1, 11, 10, 10.5f),
                                      }));
    // Eight consecutive days from Monday, so Saturday and Sunday records exist and the export must
    // skip them.
    lptest::writeLp(dir / "WXYZ3.LP", lptest::LpContent(lptest::lpDayRange(kMon, 8)));
  }

  BulkExportRequest request(std::uint16_t first, std::uint16_t last, std::vector<std::string> lines,
                            std::vector<ValueItem> items) const {
    BulkExportRequest r;
    r.lpDirectory = dir.path().string() + "/";
    r.firstDay = first;
    r.lastDay = last;
    r.assetLines = std::move(lines);
    r.items = std::move(items);
    return r;
  }

  // summary is a fixture member, so a test can read the summary that the last call to table
  // filled.
  std::string table(const BulkExportRequest& r) {
    lptest::StringOutput out;
    std::string error;
    // A false return fails the test and shows the error text; whatever was written is still
    // returned.
    EXPECT_TRUE(lpbulk::writeBulkTable(r, out, summary, error)) << error;
    return out.text;
  }

  lptest::TempDir dir;
  BulkExportSummary summary;
};

TEST_F(BulkExportTest, GoldenTables) {
  const std::vector<ValueItem> highLowClose = {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento};
  // Columns come in the fixed order MAX, MIN, FECH, NNEG, VOL/CTABER, whatever order the request
  // uses. In WXYZ3's cells the close is the day number over ten, the high is two above it and the
  // low two below, for example 3652.8, 3654.8 and 3650.8 on day 36528. Blank lines give no
  // columns, codes are trimmed and upper-cased, and a missing day or missing file leaves empty
  // cells. A reversed range yields only its first day, and only when that day is a business day.
  struct Case {
    const char* name;
    std::uint16_t first, last;
    std::vector<std::string> lines;
    std::vector<ValueItem> items;
    std::string expected;
  } cases[] = {
      {"two assets, items nested in assets",
       kMon,
       kTue,
       {"ABCD4", "WXYZ3"},
       {ValueItem::Fechamento, ValueItem::Maximo},
       "Data\tABCD4.MAX\tABCD4.FECH\tWXYZ3.MAX\tWXYZ3.FECH\r\n"
       "36528\t12.500\t 25000\t3654.8\t3652.8\r\n"
       "36529\t150.00\t0.050000\t3654.9\t3652.9\r\n"},
      {"zero, 25000, 123456789, a count, all five items",
       kMon,
       kMon,
       {"ABCD4"},
       {ValueItem::Volume, ValueItem::NumNeg, ValueItem::Fechamento, ValueItem::Minimo, ValueItem::Maximo},
       "Data\tABCD4.MAX\tABCD4.MIN\tABCD4.FECH\tABCD4.NNEG\tABCD4.VOL/CTABER\r\n"
       "36528\t12.500\t  0.00\t 25000\t7.0000\t 1.23E+0008\r\n"},
      {"no item checked", kMon, kWed, {"ABCD4", "WXYZ3"}, {}, "Data\r\n36528\r\n36529\r\n36530\r\n"},
      {"empty asset list", kMon, kTue, {"", "  "}, highLowClose, "Data\r\n36528\r\n36529\r\n"},
      {"lower-case code between blanks repeats a column group",
       kTue,
       kTue,
       {" abcd4 \t", "ABCD4"},
       {ValueItem::Maximo},
       "Data\tABCD4.MAX\tABCD4.MAX\r\n36529\t150.00\t150.00\r\n"},
      {"Saturday to the next Sunday: header only",
       kSat + 7,
       kSun2,
       {"WXYZ3"},
       {ValueItem::Maximo},
       "Data\tWXYZ3.MAX\r\n"},
      {"Friday to Monday skips the weekend record",
       kFri,
       kMon2,
       {"WXYZ3"},
       {ValueItem::Fechamento},
       "Data\tWXYZ3.FECH\r\n36532\t3653.2\r\n36535\t3653.5\r\n"},
      {"reversed range from a business day: that day alone",
       kMon2,
       kFri,
       {"WXYZ3"},
       {ValueItem::Fechamento},
       "Data\tWXYZ3.FECH\r\n36535\t3653.5\r\n"},
      {"reversed range from a Sunday: header only",
       kSun2,
       kFri,
       {"WXYZ3"},
       {ValueItem::Fechamento},
       "Data\tWXYZ3.FECH\r\n"},
      {"missing day between two tabs, trailing empty cell",
       kWed,
       kWed,
       {"WXYZ3", "ABCD4"},
       {ValueItem::Maximo},
       "Data\tWXYZ3.MAX\tABCD4.MAX\r\n36530\t3655.0\t\r\n"},
      {"asset without a file",
       kMon,
       kTue,
       {"NADA3", "WXYZ3"},
       {ValueItem::Maximo, ValueItem::Minimo},
       "Data\tNADA3.MAX\tNADA3.MIN\tWXYZ3.MAX\tWXYZ3.MIN\r\n36528\t\t\t3654.8\t3650.8\r\n"
       "36529\t\t\t3654.9\t3650.9\r\n"},
  };
  // Each case runs on the same fixture files, and SCOPED_TRACE names the case whose table differs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table(request(c.first, c.last, c.lines, c.items)), c.expected);
  }
}

TEST_F(BulkExportTest, SummaryNamesEachMissingFileOnceEvenWithoutBusinessDays) {
  // Saturday alone gives no rows, yet missing files are still reported once each, upper-cased and
  // in first-seen order: nada3 and NADA3 become a single NADA3.
  table(request(kSat, kSat, {"nada3", "WXYZ3", "NADA3", "OUTRO4"}, {ValueItem::Maximo}));
  EXPECT_EQ(summary.dataRows, 0);
  EXPECT_EQ(summary.assetsWithoutFile, (std::vector<std::string>{"NADA3", "OUTRO4"}));

  // Days 36528 to 36535 hold five business days plus the next Monday, so 6 rows. The previous
  // call's missing codes are replaced, not added to.
  table(request(kMon, kMon2, {"WXYZ3"}, {}));
  EXPECT_EQ(summary.dataRows, 6);
  EXPECT_TRUE(summary.assetsWithoutFile.empty());
}

TEST_F(BulkExportTest, CodesAreWrittenInWindows1252) {
  lptest::writeLp(dir / "AÇÚ3.LP", lptest::LpContent(lptest::lpDays({kMon})));
  // The lower-case code is upper-cased to find the file, and the header carries the code in
  // Windows-1252 bytes.
  EXPECT_EQ(table(request(kMon, kMon, {"aÇÚ3"}, {ValueItem::Fechamento})),
            "Data\tA\xC7\xDA"
            "3.FECH\r\n36528\t3652.8\r\n");
}

TEST_F(BulkExportTest, CodeOutsideWindows1252IsRefusedAndTheOldFileKept) {
  const auto file = dir.write("saida.txt", "antigo");
  std::string error;
  EXPECT_FALSE(
      lpbulk::exportBulkTable(request(kMon, kTue, {"ABCD4", "ĞX3"}, {ValueItem::Maximo}), file, summary, error));
  EXPECT_PRED2(lptest::mentions, error, "ĞX3");
  EXPECT_PRED2(lptest::mentions, error, file.string());
  EXPECT_EQ(lptest::TempDir::read(file), "antigo");
}

TEST_F(BulkExportTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const auto file = dir.write("saida.txt", "antigo");
  // Writes to saida.txt are made to fail partway through. The faults are cleared before the
  // checks, so reading the file back is not affected.
  platform::FileFaults::failWritesAfter("saida.txt", 10);
  std::string error;
  const bool written =
      lpbulk::exportBulkTable(request(kMon, kMon2, {"ABCD4"}, {ValueItem::Maximo}), file, summary, error);
  platform::FileFaults::clear();
  EXPECT_FALSE(written);
  EXPECT_PRED2(lptest::mentions, error, file.string());
  EXPECT_EQ(lptest::TempDir::read(file), "antigo");
  // The directory should hold only ABCD4.LP, WXYZ3.LP and saida.txt; a fourth entry would be a
  // temporary file left by the failed export.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "temporary file left";
}

TEST_F(BulkExportTest, ReplacesTheFileWithTheTable) {
  const auto file = dir.write("saida.txt", "antigo, e mais longo que a tabela nova");
  std::string error;
  ASSERT_TRUE(lpbulk::exportBulkTable(request(kMon, kMon, {"ABCD4"}, {ValueItem::Maximo}), file, summary, error))
      << error;
  // The old content is longer than the table, so equality shows the file is replaced whole, with
  // no old bytes left at its end.
  EXPECT_EQ(lptest::TempDir::read(file), "Data\tABCD4.MAX\r\n36528\t12.500\r\n");
}

// The table cell by cell against the day-by-day reading of the store, over more
// than a year read in small blocks, with gaps, weekend records and a short file.
TEST_F(BulkExportTest, MatchesTheDayByDayReadingAcrossBlocks) {
  std::vector<store::TRegistroLP> gappy;
  // With d % 7 == 0 as Saturday, a Tuesday (3) jumps three days to Friday, so Wednesdays and
  // Thursdays are missing: 36004 is followed by 36007.
  for (int d = 36000; d < 36500; d += (d % 7 == 3 ? 3 : 1)) gappy.push_back(lptest::lpDayRange(d, 1)[0]);
  lptest::writeLp(dir / "GAPS3.LP", lptest::LpContent(gappy));
  // LATE4 starts at 36300 and EARLY4 runs from 35900 to 36049, so both have only part of the
  // requested 35950 to 36480 on file.
  lptest::writeLp(dir / "LATE4.LP", lptest::LpContent(lptest::lpDayRange(36300, 400)));
  lptest::writeLp(dir / "EARLY4.LP", lptest::LpContent(lptest::lpDayRange(35900, 150)));

  // NADA3 has no file and GAPS3 appears twice, so empty and repeated column groups are compared
  // too.
  const std::vector<std::string> codes = {"GAPS3", "LATE4", "NADA3", "EARLY4", "GAPS3"};
  auto r = request(35950, 36480, codes, {ValueItem::Maximo, ValueItem::NumNeg, ValueItem::Volume});
  r.valuesInMemory = 1;  // the shortest blocks
  const std::string actual = table(r);

  // ValoresLPDoDia reads from the global DiretorioLP, so it is pointed at the request's directory
  // before the expected table is built.
  store::DiretorioLP = r.lpDirectory;
  std::string expected = "Data";
  for (const auto& code : codes) expected += "\t" + code + ".MAX\t" + code + ".NNEG\t" + code + ".VOL/CTABER";
  expected += "\r\n";
  for (int day = r.firstDay; day <= r.lastDay; ++day) {
    if (day % 7 == 0 || day % 7 == 1) continue;  // Saturday, Sunday
    expected += std::to_string(day);
    for (const auto& code : codes) {
      double open, high, low, close, trades, volume;
      // A day not returned as kLpOk gives empty cells, which matches the export's cells for gaps
      // and for the missing file.
      const bool found = store::ValoresLPDoDia(code, static_cast<std::uint16_t>(day), open, high, low, close, trades,
                                               volume) == store::kLpOk;
      // Expected cells go through FormataValor, the formatter whose output the golden tables pin.
      for (const double v : {high, trades, volume}) expected += "\t" + (found ? store::FormataValor(v) : "");
    }
    expected += "\r\n";
  }
  EXPECT_EQ(actual, expected);
}

}  // namespace
