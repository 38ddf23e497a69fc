/*
 * Tests loading one chart line from an LP file and the text given when loading fails. Also tested
 * are the chart's titles, the day clock that places store day numbers at local noon in a time
 * zone, and reading and writing short dates in the user's pattern. Each test runs a table of cases
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "apps/lpcharts/chart_drawing.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

#include "apps/lpcharts/day_clock.h"
#include "apps/lpcharts/short_date.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace lpcharts {
namespace {

using lptest::lpDay;
using lptest::mentions;

// Monday 1 January 2024.
constexpr std::uint16_t kMonday = 45292;

// Two weeks of quotes, closes 10 to 18, with Wednesday 3 January missing (a
// holiday): kept as an empty slot unless holidays are removed.
std::vector<store::TRegistroLP> twoWeeks() {
  std::vector<store::TRegistroLP> days;
  float close = 10;
  // Offsets skip 2 (the Wednesday holiday) and 5 and 6 (the weekend). The nine closes 10 to 18 sum
  // to 126, and 126 / 9 = 14 is the base of the "average" case.
  for (const int offset : {0, 1, 3, 4, 7, 8, 9, 10, 11}) {
    const auto day = static_cast<std::uint16_t>(kMonday + offset);
    days.push_back(lpDay(day, close - 1, close + 1, close - 2, close));
    close += 1;
  }
  return days;
}

// The series name is the file's stem, so titles say ABCD4 while the date errors below name the
// file ABCD4.LP. Daily choices ask for 200 periods, more than the nine days; weekly ones ask for
// 10.
SeriesChoice choiceOf(const std::filesystem::path& file, bool removeHolidays = true, bool weekly = false) {
  SeriesChoice choice;
  choice.definition.Arquivo = file.string();
  choice.definition.NumDias = weekly ? 10 : 200;
  choice.definition.Periodicidade = weekly ? store::kWeekly : store::kDaily;
  choice.definition.TiraFeriados = removeHolidays;
  choice.name = file.stem().string();
  return choice;
}

ChartReference onDay(std::uint16_t day, std::string text) { return {false, day, std::move(text)}; }

TEST(ChartDrawing, BaseIsTheAverageOrTheLastTradedCloseOnOrBeforeTheDate) {
  lptest::TempDir dir;
  const auto quoted = lptest::writeLp(dir / "ABCD4.LP", twoWeeks());
  // Every slot traded, but no close: the average and the dates find nothing.
  const auto silent = lptest::writeLp(dir / "VAZIO.LP", {{lpDay(kMonday, 0, 1, 0, 0), lpDay(kMonday + 1, 0, 1, 0, 0)}});
  struct Case {
    const char* name;
    SeriesChoice choice;
    ChartReference reference;
    double base;        // 0: an error
    std::string error;  // the whole text
  };
  // A Saturday takes Friday's close of 13, and the kept Wednesday slot takes Tuesday's 11. Weekly,
  // 10 January falls in the week of kMonday + 7, whose last close is 18, and Friday 5 January
  // closes the first week at 13.
  const Case cases[] = {
      {"average", choiceOf(quoted), {}, 14, ""},
      {"a traded date", choiceOf(quoted), onDay(kMonday + 3, "4/1/24"), 12, ""},
      {"a holiday, holidays kept", choiceOf(quoted, false), onDay(kMonday + 2, "3/1/24"), 11, ""},
      {"a Saturday", choiceOf(quoted), onDay(kMonday + 5, "6/1/24"), 13, ""},
      {"the first slot", choiceOf(quoted), onDay(kMonday, "1/1/24"), 10, ""},
      {"before the first slot", choiceOf(quoted), onDay(kMonday - 1, "31/12/23"), 0,
       "Série ABCD4.LP não tem data anterior ou igual a 31/12/23"},
      {"weekly: the bar of the week, dated by its Monday", choiceOf(quoted, true, true), onDay(kMonday + 9, "10/1/24"),
       18, ""},
      {"weekly: a Friday closes its own week", choiceOf(quoted, true, true), onDay(kMonday + 4, "5/1/24"), 13, ""},
      {"no values, average", choiceOf(silent), {}, 0, "Série VAZIO não tem nenhum valor"},
      {"no values, a date", choiceOf(silent), onDay(kMonday + 1, "2/1/24"), 0,
       "Série VAZIO.LP não tem data anterior ou igual a 2/1/24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartLine line;
    std::string error;
    const bool ok = loadLine(c.choice, c.reference, line, error);
    // A base of 0 marks a case that must fail with exactly the listed text.
    if (c.base == 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.error);
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(line.title, c.choice.name);
    EXPECT_DOUBLE_EQ(line.base, c.base);
    // Every traded slot, on its own day, rescaled by the base.
    if (c.choice.definition.Periodicidade == store::kWeekly) {
      // Weekly gives one point per week, dated by its Monday. The second point is that week's last
      // close, 18, over the base.
      ASSERT_EQ(line.points.size(), 2u);
      EXPECT_EQ(line.points[0].day, kMonday);
      EXPECT_EQ(line.points[1].day, kMonday + 7);
      EXPECT_DOUBLE_EQ(line.points[1].value, 18 / c.base);
      continue;
    }
    const auto days = twoWeeks();
    // Even with holidays kept, the points are the nine traded days; the empty Wednesday slot gives
    // no point.
    ASSERT_EQ(line.points.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
      EXPECT_EQ(line.points[i].day, days[i].Data);
      EXPECT_DOUBLE_EQ(line.points[i].value, days[i].Fechamento / c.base);
    }
  }
}

TEST(ChartDrawing, ASeriesThatDoesNotLoadIsNamedWithTheStoresReason) {
  lptest::TempDir dir;
  const auto quoted = lptest::writeLp(dir / "ABCD4.LP", twoWeeks());
  // IPCA's only day is 30 days after kMonday, later than every ABCD4 day, so the indexer has no
  // value on the series' days.
  const auto late = lptest::writeLp(dir / "IPCA.LP", {{lpDay(kMonday + 30, 1, 1, 1, 1)}});
  struct Case {
    const char* name;
    SeriesChoice choice;
    std::string mentioned;
  };
  SeriesChoice missing = choiceOf(dir / "SUMIU.LP");
  SeriesChoice badIndexer = choiceOf(quoted);
  badIndexer.definition.UsaIndexador = true;
  badIndexer.definition.ArquivoIndexador = late.string();
  const Case cases[] = {
      {"missing file", missing, (dir / "SUMIU.LP").string()},
      {"indexer without a value on the series' days", badIndexer, late.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartLine line;
    std::string error;
    EXPECT_FALSE(loadLine(c.choice, {}, line, error));
    // Each error names both the series and the file that caused it.
    EXPECT_PRED2(mentions, error, "Série " + c.choice.name);
    EXPECT_PRED2(mentions, error, c.mentioned);
  }
}

TEST(ChartDrawing, TitlesDescribeTheIndexerAndTheReference) {
  store::ParametrosDaSerie plain, indexed;
  indexed.UsaIndexador = true;
  indexed.ArquivoIndexador = "/dados/lps/IGPM.LP";
  EXPECT_EQ(chartTitles(plain, {}).chart, "Fechamentos não indexados");
  // Only the indexer's file name, not its folder, goes into the title.
  EXPECT_EQ(chartTitles(indexed, {}).chart, "Fechamentos indexados com IGPM.LP");
  EXPECT_EQ(chartTitles(plain, {}).valueAxis, "100% = média");
  EXPECT_EQ(chartTitles(plain, onDay(kMonday, "01/01/2024")).valueAxis, "100% = fech em 01/01/2024");
}

// Every day of the years around old and new clock changes: Sao Paulo moved its
// clocks at midnight, Auckland lies far east of UTC.
TEST(DayClock, DaysSitAtLocalNoonAndComeBackFromAnyInstantOfTheirDay) {
  // UTC has no clock changes and serves as a baseline for the two zones that have them.
  for (const char* zoneName : {"America/Sao_Paulo", "Pacific/Auckland", "UTC"}) {
    SCOPED_TRACE(zoneName);
    const QTimeZone zone(zoneName);
    ASSERT_TRUE(zone.isValid());
    const DayClock clock(zone);
    for (const auto& [first, last] :
         {std::pair{QDate(1899, 12, 31), QDate(1900, 1, 10)}, std::pair{QDate(1985, 1, 1), QDate(1990, 12, 31)},
          std::pair{QDate(2016, 1, 1), QDate(2020, 12, 31)}, std::pair{QDate(2079, 5, 25), QDate(2079, 6, 4)}}) {
      for (QDate date = first; date <= last; date = date.addDays(1)) {
        // Store day numbers count days from 30 December 1899, so the first range starts at day 1.
        const auto day = static_cast<std::uint16_t>(QDate(1899, 12, 30).daysTo(date));
        const qint64 noon = clock.msecsOfDay(day);
        ASSERT_EQ(noon, QDateTime(date, QTime(12, 0), zone).toMSecsSinceEpoch()) << date.toString().toStdString();
        ASSERT_EQ(clock.dayOfMsecs(noon), day);
        // startOfDay and endOfDay are used rather than fixed times, because on a day whose clocks
        // moved at midnight the local midnight doesn't exist.
        ASSERT_EQ(clock.dayOfMsecs(date.startOfDay(zone).toMSecsSinceEpoch()), day);
        ASSERT_EQ(clock.dayOfMsecs(date.endOfDay(zone).toMSecsSinceEpoch()), day);
      }
    }
  }
}

TEST(ShortDate, ReadsAndWritesTheUsersPattern) {
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<std::uint16_t> day;
  };
  // The pattern fixes only the order of day, month and year. One- or two-digit fields, short years
  // and a dot separator all read. Missing or extra fields, spaces, impossible dates and days
  // outside the store's range give nothing.
  const Case cases[] = {
      {"05/01/2024", "dd/MM/yyyy", kMonday + 4},
      {"5/1/2024", "dd/MM/yyyy", kMonday + 4},
      {"5/1/24", "dd/MM/yyyy", kMonday + 4},
      {"5.1.24", "d/M/yy", kMonday + 4},
      {"1/5/2024", "M/d/yyyy", kMonday + 4},
      {"2024-01-05", "yyyy-MM-dd", kMonday + 4},
      {"1/1/49", "dd/MM/yyyy", 54424},  // 2049: the store's window for short years
      {"1/1/50", "dd/MM/yyyy", 18264},  // 1950
      {"29/02/2023", "dd/MM/yyyy", std::nullopt},
      {"31/04/2024", "dd/MM/yyyy", std::nullopt},
      {"5/1", "dd/MM/yyyy", std::nullopt},
      {"5//1/2024", "dd/MM/yyyy", std::nullopt},
      {" 5/1/2024", "dd/MM/yyyy", std::nullopt},
      {"5/1/2024/", "dd/MM/yyyy", std::nullopt},
      {"5/1/20245", "dd/MM/yyyy", std::nullopt},
      {"", "dd/MM/yyyy", std::nullopt},
      {"hoje", "dd/MM/yyyy", std::nullopt},
      {"5/6/2079", "dd/MM/yyyy", std::nullopt},
      {"2/1/1900", "d/M/yy", std::nullopt},  // the store writes days before March 1900 back as others
      {"28/2/1900", "dd/MM/yyyy", std::nullopt},
      {"1/3/1900", "dd/MM/yyyy", 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readShortDate(c.text, c.pattern), c.day);
  }
  // Writing follows the pattern exactly, padding a field to two digits only where the pattern
  // doubles its letter.
  EXPECT_EQ(shortDateText(kMonday + 4, "dd/MM/yyyy"), "05/01/2024");
  EXPECT_EQ(shortDateText(kMonday + 4, "d/M/yy"), "5/1/24");
  EXPECT_EQ(shortDateText(kMonday + 4, "yyyy-MM-dd"), "2024-01-05");
}

}  // namespace
}  // namespace lpcharts
