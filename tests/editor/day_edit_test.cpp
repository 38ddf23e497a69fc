/*
 * Checks the editor's day-record helpers on small LP files opened through EditorTest.
 * dayFieldTexts turns a record into the grid's field texts, and readDayFields parses them back
 * into a record or names the bad field. dayFitsAt checks a day against its neighbours.
 * blockCopyText and SeriesView::CellText produce the clipboard and grid texts. The fixture's SetUp
 * sets point decimals and comma thousands, so expected strings assume those until a test changes
 * them.
 */
#include "editor/day_edit.h"

#include <gtest/gtest.h>

#include "editor/block_copy.h"
#include "tests/editor/editor_fixture.h"

namespace store::editor {
namespace {

using lptest::EditorTest;
using lptest::LpContent;

// A field whose text is left unchanged must give back the stored float, not a parse of its rounded
// text. The volume 123456789 shows as "1.235E+008", which would read back as 123500000, yet the
// expected record keeps the original volume and changes only the date.
TEST_F(EditorTest, DayFieldsLeftAsShownKeepTheirStoredBits) {
  auto shown = lptest::lpDay(36526, 10.123456f, 12.5f, 9.75f, 12.345678f, 123456789, 1234);
  const DayFieldTexts texts = dayFieldTexts(shown);
  EXPECT_EQ(texts[5], "1.235E+008");
  auto result = readDayFields(shown, 36527, texts);
  ASSERT_TRUE(result.record) << result.message;
  auto expected = shown;
  expected.Data = 36527;
  EXPECT_EQ(*result.record, expected);

  // After switching to comma decimals the texts are made again, so the fields the user leaves
  // alone match what is shown. Only the retyped close, with blanks around it, is parsed.
  lptest::setUserSeparators(',', '.');
  DayFieldTexts typed = dayFieldTexts(shown);
  EXPECT_EQ(typed[1], "12,500");
  typed[0] = " 12,5 ";
  result = readDayFields(shown, 36526, typed);
  ASSERT_TRUE(result.record) << result.message;
  EXPECT_EQ(result.record->Fechamento, 12.5f);
  // The volume field was not retyped, so it keeps its stored bits under the new separators too.
  EXPECT_EQ(result.record->Volume, shown.Volume);
}

TEST_F(EditorTest, DayFieldsRefuseWhatARecordCannotHold) {
  const auto shown = lptest::lpDay(36526, 1, 2, 0.5f, 1.5f, 100, 7);
  const struct {
    const char* name;
    int field;
    const char* text;
  } cases[] = {
      {"trades above 65535", 6, "65536"},  {"negative trades", 6, "-1"},
      {"trades with decimals", 6, "1.5"},  {"infinite volume", 5, "inf"},
      {"not a number", 1, "nan"},          {"hex", 2, "0x10"},
      {"beyond a short real", 3, "1E+39"}, {"empty", 0, ""},
  };
  // Each case changes one field. The result must carry no record, give that field's index in
  // badField and name the field in the message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DayFieldTexts typed = dayFieldTexts(shown);
    typed[c.field] = c.text;
    const auto result = readDayFields(shown, 36526, typed);
    EXPECT_FALSE(result.record);
    EXPECT_EQ(result.badField, c.field);
    EXPECT_PRED2(lptest::mentions, result.message, kDayFieldNames[c.field]);
  }
  // A day of zero is reported with badField -2 rather than a field index.
  EXPECT_EQ(readDayFields(shown, 0, dayFieldTexts(shown)).badField, -2);
}

// With days 10, 20 and 30 at positions 1 to 3, a replaced day must lie strictly between its
// neighbours. An inserted day goes before the record now at that position, so it must also be
// below that record's day. Position 4 appends after 30.
TEST_F(EditorTest, ADayMustStandStrictlyBetweenItsNeighbours) {
  open("D.LP", LpContent(lptest::lpDays({10, 20, 30})));
  const struct {
    const char* name;
    int position;
    bool replacing;
    std::uint16_t day;
    bool fits;
  } cases[] = {
      {"edit keeping the day", 2, true, 20, true},           {"edit between", 2, true, 25, true},
      {"edit onto the one before", 2, true, 10, false},      {"edit onto the one after", 2, true, 30, false},
      {"edit of the last, later", 3, true, 40, true},        {"insert before the first", 1, false, 5, true},
      {"insert onto the first", 1, false, 10, false},        {"insert between", 2, false, 15, true},
      {"insert onto the one it moves", 2, false, 20, false}, {"append", 4, false, 31, true},
      {"append before the last", 4, false, 29, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(dayFitsAt(file, c.position, c.replacing, c.day, error), c.fits);
    // The error text is filled exactly when the day does not fit.
    EXPECT_EQ(error.empty(), c.fits) << error;
  }
}

// Rows 5 to 7 by columns 2 to 4 give a title line that starts with a tab, then one line per row
// led by its date, each ended by CRLF. Columns 0 and 1 carry the titles "#" and "Data". A single
// cell gives only its text, with no titles and no line end.
TEST_F(EditorTest, BlockCopyGivesDatedLinesOrOneCell) {
  open("C.LP", LpContent(lptest::lpDays({36526, 36527, 36528, 36529, 36530, 36531, 36532})));
  SeriesView view(file);
  std::string text, error;
  ASSERT_TRUE(blockCopyText(view, 5, 2, 7, 4, text, error)) << error;
  EXPECT_EQ(text,
            "\tFech\tMax\tMin\r\n"
            "05/01/2000\t3653.0\t3655.0\t3651.0\r\n"
            "06/01/2000\t3653.1\t3655.1\t3651.1\r\n"
            "07/01/2000\t3653.2\t3655.2\t3651.2\r\n");
  ASSERT_TRUE(blockCopyText(view, 1, 0, 1, 1, text, error));
  EXPECT_EQ(text, "#\tData\r\n1\t01/01/2000\r\n");
  ASSERT_TRUE(blockCopyText(view, 2, 3, 2, 3, text, error));
  EXPECT_EQ(text, "3654.7");
}

// 5000 rows by columns 0 to 9 are refused with the fixed message and an empty text, while 2000
// rows of the same width pass.
TEST_F(EditorTest, BlockCopyRefusesABlockBeyond300k) {
  open("G.LP", LpContent(lptest::lpDayRange(30000, 5000)));
  SeriesView view(file);
  std::string text, error;
  EXPECT_FALSE(blockCopyText(view, 1, 0, 5000, 9, text, error));
  EXPECT_EQ(error, "Bloco maior que 300k. Selecione bloco menor.");
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(blockCopyText(view, 1, 0, 2000, 9, text, error)) << error;
}

// The 'F' event of factor 2 on day 20 doubles, in nominal mode, the prices of the rows for days 10
// and 20 but not day 30, so a record on the event's own day is multiplied. CellText takes column,
// row and width. Row 4, past the three records, is empty.
TEST_F(EditorTest, GridCellsShowNominalValuesAndNothingForAnUnreadableRecord) {
  open("N.LP", LpContent(lptest::lpDays({10, 20, 30}), {{'F', 20, 2.0}}));
  SeriesView view(file);
  EXPECT_EQ(view.CellText(9, 1, 8), "  1.0000");
  EXPECT_EQ(view.CellText(2, 1, 8), "  1.0000");
  view.setNominal(true);
  EXPECT_EQ(view.CellText(9, 1, 8), "  2.0000");
  EXPECT_EQ(view.CellText(2, 1, 8), "  2.0000");
  EXPECT_EQ(view.CellText(8, 1, 8), "1,000.00");  // volumes never multiplied
  EXPECT_EQ(view.CellText(9, 3, 8), "  1.0000");
  EXPECT_EQ(view.CellText(0, 0, 8), "#");
  EXPECT_EQ(view.CellText(1, 4, 8), "");  // the empty row

  // The file lost its last record behind the view's back.
  std::filesystem::resize_file(file.NomeArquivo, 1000 + 2 * 32);
  view.invalidate();
  EXPECT_EQ(view.CellText(0, 3, 8), "3");
  EXPECT_EQ(view.CellText(2, 3, 8), "");
  EXPECT_EQ(view.CellText(2, 2, 8), "  4.0000");
}

}  // namespace
}  // namespace store::editor
