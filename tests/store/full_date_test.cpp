/*
 * Checks parseFullDate, which reads a real day/month/four-digit-year date and gives its parts and
 * day number, and dayNumberOfDate, which refuses parts that would wrap. Unlike the store's
 * calendar, it counts 31 December 1899 as day 1 and has no 29 February 1900, so the two agree only
 * from day 61.
 */
#include "store/full_date.h"

#include <gtest/gtest.h>

#include "store/calendar.h"

namespace store {
namespace {

// The accepted range runs from 31/12/1899, day 1, to 04/06/2079, day 65535.
TEST(FullDate, ReadsRealDatesInsideTheDayNumberRange) {
  struct Case {
    const char* text;
    int day, month, year;
    std::uint16_t number;
  } cases[] = {
      {"31/12/1899", 31, 12, 1899, 1}, {"1/1/1900", 1, 1, 1900, 2},       {"28/02/1900", 28, 2, 1900, 60},
      {"01/03/1900", 1, 3, 1900, 61},  // the store's calendar agrees from here on
      {"1/1/2000", 1, 1, 2000, 36526}, {"29/2/2000", 29, 2, 2000, 36585}, {"04/06/2079", 4, 6, 2079, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto date = parseFullDate(c.text);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->day, c.day);
    EXPECT_EQ(date->month, c.month);
    EXPECT_EQ(date->year, c.year);
    EXPECT_EQ(date->dayNumber, c.number);
    // Below 61 CodificaData is one day off the real calendar, so the two are compared only from
    // there on.
    if (c.number >= 61) {
      EXPECT_EQ(date->dayNumber, CodificaData(c.day, c.month, c.year));
    }
  }
}

// Refused: 30/12/1899 (day 0) and 05/06/2079 (past 65535), dates that do not exist, a month of 13,
// day 00, years of two or five digits, a three-digit day, spaces, a newline, a trailing separator,
// other separators and ISO form.
TEST(FullDate, RefusesOtherFormsMissingDaysAndDaysOutsideTheRange) {
  for (const char* text :
       {"30/12/1899", "05/06/2079", "29/02/1900", "31/04/2004", "00/01/2000", "1/13/2000",  "1/1/00",
        "1/1/20000",  "001/1/2000", "1/1/2000/",  "1/1/ 2000",  " 1/1/2000",  "1/1/2000\n", "1-1-2000",
        "2000-01-01", "1//2000",    "a/1/2000",   "",           "/",          "//"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseFullDate(text));
  }
}

TEST(FullDate, DayNumbersOfPartsThatWouldWrapAreRefused) {
  // The calendar types keep only the low bits: day 257 would pass for day 1.
  EXPECT_FALSE(dayNumberOfDate(257, 1, 2000));
  EXPECT_FALSE(dayNumberOfDate(1, 257, 2000));
  EXPECT_FALSE(dayNumberOfDate(1, 1, 2000 + 65536));
  // Zero parts are refused as well.
  EXPECT_FALSE(dayNumberOfDate(0, 0, 0));
  EXPECT_EQ(dayNumberOfDate(1, 1, 2000), 36526);
}

}  // namespace
}  // namespace store
