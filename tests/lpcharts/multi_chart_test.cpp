/*
 * Calls the drawing functions directly on a bare QChart, with no window: drawChart,
 * chartValuesText and valueTickInterval. The fixture prepares the chart once, and choice writes an
 * LP file into a temporary directory and wraps it as a SeriesChoice with 200 days and TiraFeriados
 * set. Tests check that the line limit gives distinct colours and axes spanning every point. They
 * also check that a failing series keeps the lines drawn before it under the new titles, that the
 * values text matches the files, and the table of tick intervals.
 */
#include "apps/lpcharts/multi_chart.h"

#include <gtest/gtest.h>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <set>

#include "tests/lpcharts/chart_series_files.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace lpcharts {
namespace {

using lptest::chartQuotes;

class MultiChart : public testing::Test {
 protected:
  // setUpChart runs once per test, before any drawChart call on this chart.
  MultiChart() { setUpChart(chart); }

  SeriesChoice choice(const std::string& name, const std::vector<store::TRegistroLP>& days) {
    SeriesChoice c;
    // The line is named after name, while error messages use the file name with its .LP extension.
    c.definition.Arquivo = lptest::writeLp(dir / (name + ".LP"), days).string();
    c.definition.NumDias = 200;
    c.definition.TiraFeriados = true;
    c.name = name;
    return c;
  }

  std::vector<std::string> lineNames() const {
    std::vector<std::string> names;
    for (QAbstractSeries* s : chart.series()) names.push_back(s->name().toStdString());
    return names;
  }

  lptest::TempDir dir;
  QChart chart;
};

TEST_F(MultiChart, TwentyLinesEachWithItsOwnColourAndTheAxesAroundThem) {
  std::vector<SeriesChoice> choices;
  std::vector<std::string> names;
  // kMaxLines series, each starting one unit higher, so each line can be told apart by its values.
  for (int i = 0; i < kMaxLines; ++i) {
    names.push_back("S" + std::to_string(i));
    choices.push_back(choice(names.back(), chartQuotes(4, 10.0f + static_cast<float>(i), 0.5f)));
  }
  std::string error;
  ASSERT_TRUE(drawChart(chart, choices, {}, error)) << error;
  EXPECT_EQ(lineNames(), names);
  std::set<QRgb> colours;
  for (QAbstractSeries* s : chart.series()) {
    auto* line = static_cast<QLineSeries*>(s);
    // chartQuotes(4, ...) gives 20 points, and each line must keep all 20 and be attached to
    // exactly two axes.
    EXPECT_EQ(line->count(), 20);
    EXPECT_EQ(line->attachedAxes().size(), 2);
    colours.insert(line->pen().color().rgb());
  }
  // The set collapses equal colours, so a size of kMaxLines means no two lines share one.
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(kMaxLines));
  EXPECT_EQ(chart.title(), QString::fromUtf8("Fechamentos não indexados"));
  EXPECT_EQ(valueAxis(chart)->titleText(), QString::fromUtf8("100% = média"));
  EXPECT_EQ(dateAxis(chart)->format(), "d/M/yy");
  // The axes hold every point: the first and last days, the lowest and highest values.
  const DayClock clock;
  EXPECT_LE(dateAxis(chart)->min().toMSecsSinceEpoch(), clock.msecsOfDay(lptest::kChartMonday));
  EXPECT_GE(dateAxis(chart)->max().toMSecsSinceEpoch(), clock.msecsOfDay(lptest::kChartMonday + 25));
  const auto* first = static_cast<QLineSeries*>(chart.series().front());
  // The first point is the lowest and the last the highest on this rising line, so the value axis
  // must cover both.
  EXPECT_LE(valueAxis(chart)->min(), first->at(0).y());
  EXPECT_GE(valueAxis(chart)->max(), first->at(19).y());
}

TEST_F(MultiChart, AFailingSeriesKeepsTheLinesBeforeItUnderTheNewTitles) {
  std::string error;
  // VELHA is drawn first so the test can show that a later failed draw removes it.
  ASSERT_TRUE(drawChart(chart, {choice("VELHA", chartQuotes(2, 5, 1))}, {}, error));
  const std::vector<SeriesChoice> choices = {choice("ABCD4", chartQuotes(2, 10, 1)),
                                             choice("EFGH3", chartQuotes(2, 20, 1)),
                                             choice("LATE", chartQuotes(2, 30, 1))};
  // A date before the third series' first slot.
  SeriesChoice late = choices[2];
  // LATE is rewritten to hold a single record eight days after kChartMonday, after the reference
  // day kChartMonday + 3.
  lptest::writeLp(late.definition.Arquivo, {{lptest::lpDay(lptest::kChartMonday + 8, 1, 1, 1, 1)}});
  const ChartReference reference{false, lptest::kChartMonday + 3, "4/1/24"};
  EXPECT_FALSE(drawChart(chart, {choices[0], choices[1], late}, reference, error));
  EXPECT_EQ(error, "Série LATE.LP não tem data anterior ou igual a 4/1/24");
  // VELHA is gone and the two series before LATE remain, so the chart is cleared before drawing
  // and kept up to the failing series.
  EXPECT_EQ(lineNames(), (std::vector<std::string>{"ABCD4", "EFGH3"}));
  // The axis title comes from the reference text even though the draw failed.
  EXPECT_EQ(valueAxis(chart)->titleText(), QString::fromUtf8("100% = fech em 4/1/24"));
}

TEST_F(MultiChart, ValuesTextShowsEachPointOnItsRecordsDay) {
  const auto a = chartQuotes(3, 10, 0.25f), b = chartQuotes(2, 3, 0.1f);
  std::string error;
  ASSERT_TRUE(drawChart(chart, {choice("ABCD4", a), choice("EFGH3", b)}, {}, error)) << error;
  // The expected text is built from the same quotes that were written, one block per series, in
  // drawing order.
  EXPECT_EQ(chartValuesText(chart, DayClock()), lptest::expectedValues({{"ABCD4", a}, {"EFGH3", b}}));
}

TEST(ValueTicks, StepsOfATenthUntilTheLabelsWouldCrowd) {
  struct Case {
    double span, pixels, interval;
  };
  // On 500 pixels, spans up to 2 keep a step of 0.1, and wider spans or fewer pixels step up
  // through 0.2, 0.5, 2 and 5. A zero span still gives 0.1 and zero pixels give 1.
  const Case cases[] = {
      {0.8, 500, 0.1}, {2, 500, 0.1}, {3, 500, 0.2}, {5, 500, 0.5},
      {5, 100, 2},     {100, 500, 5}, {0, 500, 0.1}, {1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.span) + " over " + std::to_string(c.pixels) + " px");
    EXPECT_DOUBLE_EQ(valueTickInterval(c.span, c.pixels), c.interval);
  }
}

}  // namespace
}  // namespace lpcharts
