/*
 * Checks the store's calendar, whose dates are 16-bit day numbers counted from 30 December 1899.
 * The tests cover encoding and decoding dates, weekdays, business days and month helpers, reading
 * dates from text, the today values and month labels set at start-up, and counting business days
 * minus holidays read from a FERIADOS.DAT file. Several tests change global state (the clock
 * source, the month labels, the current folder, the cached holiday list) and set it back before
 * they end, so that later tests see the defaults. The holiday fixture works in a folder of its own
 * and clears the cached list before and after each test, because the list is read only once and
 * then kept.
 */
#include "store/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "store/process_values.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

namespace chr = std::chrono;

// Expected date in a reference case, in the order day, month, year.
struct DayMonthYear {
  int day, month, year;
};

// Real proleptic Gregorian date n days after 30 December 1899, so realDate(1) is 31 December 1899
// and realDate(60) is 28 February 1900.
chr::year_month_day realDate(std::uint16_t n) {
  return chr::year_month_day{chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{n}};
}

// Every day number decodes to a date that encodes back to it, and from
// 1 March 1900 on that date is the real one.
TEST(Calendar, EveryDayDecodesAndEncodesBack) {
  // An int counter lets the loop stop after 65535; a uint16_t counter would wrap to 0 and the loop
  // would never end.
  for (int n = 1; n <= 65535; ++n) {
    std::uint16_t d, m, a;
    DecodificaData(static_cast<std::uint16_t>(n), d, m, a);
    ASSERT_EQ(CodificaData(d, m, a), n) << d << "/" << m << "/" << a;
    // Below 61 the store is one day off the real calendar. It puts 1 January 1900 at day 1 and a
    // 29 February 1900 at day 60, while realDate gives 31 December 1899 and 28 February 1900 for
    // those numbers.
    if (n < 61) continue;
    const auto real = realDate(static_cast<std::uint16_t>(n));
    ASSERT_EQ(d, static_cast<unsigned>(real.day())) << n;
    ASSERT_EQ(m, static_cast<unsigned>(real.month())) << n;
    ASSERT_EQ(a, static_cast<int>(real.year())) << n;
  }
}

// Anchor points: day 60 is the store's 29 February 1900, the turn to March in 1900 and in 2000 (a
// leap year), and 65535, the largest uint16_t, which is 4 June 2079. MesDoDia must give the same
// month as a full decode, and DataParaDateTime must give the day number unchanged as a double.
TEST(Calendar, ReferenceDays) {
  const struct {
    std::uint16_t n;
    DayMonthYear date;
  } cases[] = {
      {1, {1, 1, 1900}},      {60, {29, 2, 1900}},   {61, {1, 3, 1900}},    {36526, {1, 1, 2000}},
      {36585, {29, 2, 2000}}, {36586, {1, 3, 2000}}, {65535, {4, 6, 2079}},
  };
  for (const auto& c : cases) {
    // Failures inside the loop are tagged with the day number, since nothing else tells the cases
    // apart.
    SCOPED_TRACE(c.n);
    std::uint16_t d, m, a;
    DecodificaData(c.n, d, m, a);
    EXPECT_EQ(d, c.date.day);
    EXPECT_EQ(m, c.date.month);
    EXPECT_EQ(a, c.date.year);
    EXPECT_EQ(CodificaData(d, m, a), c.n);
    EXPECT_EQ(MesDoDia(c.n), c.date.month);
    EXPECT_EQ(DataParaDateTime(c.n), static_cast<double>(c.n));
  }
}

// A two-digit year is placed by its value: 0 to 49 go to the 2000s (49 gives 2049) and 50 to 99 go
// to the 1900s (50 gives 1950).
TEST(Calendar, TwoDigitYears) {
  EXPECT_EQ(CodificaData(1, 1, 0), 36526);
  EXPECT_EQ(CodificaData(1, 1, 0), CodificaData(1, 1, 2000));
  EXPECT_EQ(CodificaData(31, 12, 49), CodificaData(31, 12, 2049));
  EXPECT_EQ(CodificaData(1, 1, 50), CodificaData(1, 1, 1950));
  EXPECT_EQ(CodificaData(5, 3, 99), CodificaData(5, 3, 1999));
}

// Out-of-range parts roll over instead of being refused. 31 February 2001 is 3 days past the 28
// days of that February, so it lands on 3 March. Day 0 of March 2000 is the day before 1 March,
// which is 29 February in that leap year.
TEST(Calendar, DayAndMonthAreNotValidated) {
  EXPECT_EQ(CodificaData(31, 2, 2001), CodificaData(3, 3, 2001));
  EXPECT_EQ(CodificaData(0, 3, 2000), CodificaData(29, 2, 2000));
}

// Weekdays run from 0 for Monday to 6 for Sunday. They follow the real count of days, not the
// decoded date: day 1 decodes as 1 January 1900 but is a Sunday, the weekday of the real 31
// December 1899.
TEST(Calendar, WeekdayFollowsTheRealCalendar) {
  EXPECT_EQ(DiaDaSemana(36526), 5);  // 1 January 2000, a Saturday
  EXPECT_EQ(DiaDaSemana(0), 5);      // 30 December 1899, a Saturday
  EXPECT_EQ(DiaDaSemana(1), 6);
  EXPECT_EQ(DiaDaSemana(2), 0);
  for (int n = 0; n <= 65535; ++n) {
    const auto day = static_cast<std::uint16_t>(n);
    const chr::weekday real{chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{n}};
    // iso_encoding gives Monday 1 through Sunday 7, so subtracting 1 gives the store's numbering.
    // With no holidays loaded, DiaUtil must be true for Monday to Friday only.
    ASSERT_EQ(DiaDaSemana(day), static_cast<int>(real.iso_encoding()) - 1) << n;
    ASSERT_EQ(DiaUtil(day), DiaDaSemana(day) < 5) << n;
  }
}

TEST(Calendar, WeeksAndMonths) {
  const auto day = [](int d, int m, int a) {
    return CodificaData(static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(a));
  };
  // 1 January 2000 is a Saturday; 3 January a Monday; 1 May 2000 a Monday.
  EXPECT_EQ(SegundaDaSemana(day(1, 1, 2000)), day(27, 12, 1999));
  // SegundaDaSemana gives the Monday on or before the day, so Sunday 2 January 2000 goes back to
  // 27 December 1999.
  EXPECT_EQ(SegundaDaSemana(day(2, 1, 2000)), day(27, 12, 1999));
  EXPECT_EQ(SegundaDaSemana(day(3, 1, 2000)), day(3, 1, 2000));
  EXPECT_EQ(SegundaDaSemana(day(7, 1, 2000)), day(3, 1, 2000));

  // DiaUtilAnterior keeps a weekday as it is and moves a Saturday or a Sunday back to the Friday
  // before, here 31 December 1999.
  EXPECT_EQ(DiaUtilAnterior(day(1, 1, 2000)), day(31, 12, 1999));
  EXPECT_EQ(DiaUtilAnterior(day(2, 1, 2000)), day(31, 12, 1999));
  EXPECT_EQ(DiaUtilAnterior(day(5, 1, 2000)), day(5, 1, 2000));

  // January 2000 opens on a Saturday, so its first weekday is Monday 3, whatever day of the month
  // is passed.
  EXPECT_EQ(PrimeiroDiaUtilDoMes(day(15, 1, 2000)), day(3, 1, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMes(day(31, 5, 2000)), day(1, 5, 2000));
  // The following month of December 1999 is in the next year, and its first weekday is again
  // Monday 3 January 2000.
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(day(15, 12, 1999)), day(3, 1, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(day(20, 1, 2000)), day(1, 2, 2000));
  EXPECT_EQ(PrimeiroDiaUtilDoMesSeguinte(day(30, 4, 2000)), day(1, 5, 2000));
}

// Accepted text is day/month/year, each part made only of digits. Two-digit years and rolled-over
// days are treated as CodificaData treats them. Every refusal gives 0: a wrong number of parts, an
// empty part, a non-digit, a sign, a decimal point, a stray space, another separator, a year too
// large for 16 bits, a date outside days 1 to 65535, or text over 12 characters. "0005/003/2009"
// is 13 characters long.
TEST(Calendar, TextoParaData) {
  const struct {
    const char* text;
    std::uint16_t expected;
  } cases[] = {
      {"5/3/99", CodificaData(5, 3, 1999)},
      {"5/3/2009", CodificaData(5, 3, 2009)},
      {"05/03/09", CodificaData(5, 3, 2009)},
      {"31/2/2001", CodificaData(3, 3, 2001)},
      {"4/6/2079", 65535},
      {"", 0},
      {"5/3", 0},
      {"5/3/99/1", 0},
      {"5//99", 0},
      {"a/3/99", 0},
      {"5/3/99 ", 0},
      {"5.3.99", 0},
      {"5/3/1.5", 0},
      {"-1/3/99", 0},
      {"5/3/70000", 0},      // does not fit a 16-bit year
      {"5/6/2079", 0},       // after the last day number
      {"1/1/1800", 0},       // before the first
      {"0005/003/2009", 0},  // longer than 12 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextoParaData(c.text), c.expected);
  }
}

// The hour and minute from the clock are packed as hour × 100 + minute, so 14:05:59 gives 1405 and
// the seconds are dropped.
TEST(Calendar, HoraMinutoAtualComesFromTheClock) {
  platform::setClockSource([] { return platform::LocalDateTime{2001, 2, 3, 14, 5, 59}; });
  EXPECT_EQ(HoraMinutoAtual(), 1405);
  // The empty source set here keeps the fixed time from reaching other tests.
  platform::setClockSource({});
}

// initCalendar sets Hoje to the clock's day number and HojeDiaUtil to whether that day is a
// weekday. Its argument picks the month labels: true gives single-letter codes, false gives
// two-letter labels such as "Ja" and "Dz".
TEST(Calendar, StartUpSetsHojeAndTheLabels) {
  // monthLabels is global, so it is saved here and set back at the end.
  const auto originalLabels = monthLabels;
  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 3, 10, 0}; });
  initCalendar(true);
  // 3 January 2000 is 2 days after day 36526, 1 January 2000, and it is a Monday.
  EXPECT_EQ(Hoje, 36528);
  EXPECT_TRUE(HojeDiaUtil);
  const std::array<std::string, 12> letters = {"F", "G", "H", "J", "K", "M", "N", "Q", "U", "V", "X", "Z"};
  EXPECT_EQ(monthLabels, letters);

  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 1, 10, 0}; });
  initCalendar(false);
  EXPECT_EQ(Hoje, 36526);
  EXPECT_FALSE(HojeDiaUtil);
  EXPECT_EQ(monthLabels[0], "Ja");
  EXPECT_EQ(monthLabels[11], "Dz");

  platform::setClockSource({});
  monthLabels = originalLabels;
}

// Runs in a folder of its own, so that a FERIADOS.DAT written there is the one found.
class DiasUteisEntreTest : public ::testing::Test {
 protected:
  // Moves into the test's own folder and drops any cached holiday list, so that the first
  // DiasUteisEntre call reads the file written in this folder.
  void SetUp() override {
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    forgetHolidays();
  }
  // Returns to the previous folder before folder_ is destroyed. It also removes the config-folder
  // file that one test writes and drops the cached list, so that nothing carries over to the next
  // test.
  void TearDown() override {
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove(platform::configDir() / "feriados.dat");
    forgetHolidays();
  }

  lptest::TempDir folder_;
  std::filesystem::path previousDir_;
};

// 3 January 2000 is a Monday.
constexpr std::uint16_t kMonday = 36528;

// The span counted is (a, b]: a is left out and b is counted, and the result is 0 when b is not
// after a. From the Sunday before kMonday to the Monday two weeks on there are 10 weekdays plus
// that last Monday, which makes 11.
TEST_F(DiasUteisEntreTest, WithoutHolidays) {
  const struct {
    std::uint16_t a, b;
    int expected;
  } cases[] = {
      {kMonday, kMonday + 7, 5},                                       // Monday to the next Monday
      {kMonday + 4, kMonday + 7, 1},                                   // Friday to Monday
      {kMonday + 7, kMonday, 0},                                       // b before a
      {kMonday, kMonday, 0},         {kMonday + 5, kMonday + 6, 0},    // Saturday to Sunday
      {kMonday, kMonday + 4, 4},     {kMonday - 1, kMonday + 14, 11},  // Sunday to the Monday two weeks on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    EXPECT_EQ(DiasUteisEntre(c.a, c.b), c.expected);
  }
  // A missing file still leaves the list marked as loaded, with no file found.
  EXPECT_TRUE(holidays().loaded);
  EXPECT_FALSE(holidays().fileFound);
}

TEST_F(DiasUteisEntreTest, AgreesWithADayByDayCount) {
  for (std::uint16_t a = kMonday; a < kMonday + 7; ++a) {
    int count = 0;
    for (std::uint16_t b = a; b < a + 40; ++b) {
      // Mirrors the (a, b] span: the start day a is never counted.
      if (b > a && DiaUtil(b)) ++count;
      ASSERT_EQ(DiasUteisEntre(a, b), count) << a << ".." << b;
    }
  }
  // A span that ends at the largest day number is counted without wrapping.
  EXPECT_EQ(DiasUteisEntre(65530, 65535), 3);
}

// The file holds one day number per line. The test expects CRLF line ends and surrounding spaces
// to be accepted, non-numbers and values above 65535 to be skipped, and repeats to be merged into
// a sorted list.
TEST_F(DiasUteisEntreTest, HolidaysOfTheFileAreLeftOut) {
  // Holidays on Monday 3 and Wednesday 5 January 2000, a Saturday holiday, a
  // repeat, Windows line ends and lines that are not numbers.
  folder_.write("FERIADOS.DAT", "36528\r\nNatal\r\n36526\r\n36528\r\n 36530 \r\n70000\r\n\r\n");
  // Friday 31 December to Friday 7 January holds five weekdays from Monday to Friday; taking out
  // the holidays on Monday 3 and Wednesday 5 leaves 3.
  EXPECT_EQ(DiasUteisEntre(kMonday - 3, kMonday + 4), 3);
  EXPECT_EQ(DiasUteisEntre(kMonday, kMonday + 1), 1);      // a holiday on a is not in the span
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 0);      // on b it is
  EXPECT_EQ(DiasUteisEntre(kMonday - 2, kMonday - 1), 0);  // a Saturday holiday takes nothing
  EXPECT_TRUE(holidays().fileFound);
  EXPECT_EQ(holidays().days, (std::vector<std::uint16_t>{36526, 36528, 36530}));
}

// The list is read on the first call and kept. A file written afterwards is seen only after
// forgetHolidays, which turns the Sunday-to-Monday count from 1 into 0.
TEST_F(DiasUteisEntreTest, TheListIsReadOnce) {
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 1);
  folder_.write("FERIADOS.DAT", "36528\n");
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 1);
  forgetHolidays();
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 0);
}

TEST_F(DiasUteisEntreTest, OnlyTheFirstHundredHolidays) {
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "1\n";
  folder_.write("FERIADOS.DAT", lines + "36528\n");
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 1);
  EXPECT_EQ(holidays().days, (std::vector<std::uint16_t>{1}));
}

// When the current folder has no holiday file, configDir()/feriados.dat is used, and the file name
// matches in any letter case. A file in the current folder is read in its place: with 36529 there,
// Monday 3 counts again and Tuesday 4 is a holiday.
TEST_F(DiasUteisEntreTest, FileInTheConfigFolderInAnyLetterCase) {
  std::string error;
  // On failure writeFileAtomically returns false and puts the reason in error.
  ASSERT_TRUE(platform::writeFileAtomically(platform::configDir() / "feriados.dat", "36528\n", error)) << error;
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 0);

  // The current folder's file comes first.
  forgetHolidays();
  folder_.write("Feriados.Dat", "36529\n");
  EXPECT_EQ(DiasUteisEntre(kMonday - 1, kMonday), 1);
  EXPECT_EQ(DiasUteisEntre(kMonday, kMonday + 1), 0);
}

}  // namespace
}  // namespace store
