/*
 * Runs the chart program's command line in-process, capturing standard output and messages,
 * against two LP series the fixture writes into a temporary folder. CSV values are compared with
 * what lptest::expectedValues computes on its own. The tests also check that a multichart list
 * supplies series and options that arguments can override, and measure the PNG that is drawn. Each
 * usage error or failure must leave both output files as they were.
 */
#include "apps/lpcharts/command_line.h"

#include <gtest/gtest.h>
#include <QImage>

#include <sstream>

#include "apps/multiserie/multichart_list_file.h"
#include "tests/lpcharts/chart_series_files.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace lpcharts {
namespace {

using lptest::chartQuotes;
using lptest::mentions;

struct Outcome {
  int status;
  std::string out;
  std::string messages;
};

Outcome run(QStringList arguments) {
  // Prepends the program name, so each test lists only its options.
  arguments.prepend("lpcharts");
  std::ostringstream out, messages;
  const int status = runCommandLine(arguments, out, messages);
  return {status, out.str(), messages.str()};
}

class ChartCommandLine : public testing::Test {
 protected:
  QString lp(const std::string& name, const std::vector<store::TRegistroLP>& days) {
    return QString::fromStdString(lptest::writeLp(dir / name, days).string());
  }
  QString path(const std::string& name) const { return QString::fromStdString((dir / name).string()); }

  // Members are initialized in declaration order: dir exists before lp writes into it, and a and b
  // exist before the files made from them. a is three weeks from 10, rising 0.25 a day; b is two
  // weeks from 40, falling 1 a day. efgh3.lp keeps its lower-case name as the series name.
  lptest::TempDir dir;
  const std::vector<store::TRegistroLP> a = chartQuotes(3, 10, 0.25f), b = chartQuotes(2, 40, -1);
  const QString abcd = lp("ABCD4.LP", a), efgh = lp("efgh3.lp", b);
};

TEST_F(ChartCommandLine, ValuesAreTheClosesOverTheirBase) {
  struct Case {
    const char* name;
    QStringList arguments;
    std::string expected;
  };
  // 45296 is kChartMonday + 4, Friday 5 January. A Sunday base also takes that Friday's close, so
  // both date cases expect the same text.
  const Case cases[] = {
      {"average", {"--csv", "-", abcd, efgh}, lptest::expectedValues({{"ABCD4", a}, {"efgh3", b}})},
      {"a date", {"--base", "05/01/2024", "--csv", "-", abcd}, lptest::expectedValues({{"ABCD4", a}}, 45296)},
      {"a Sunday takes the Friday",
       {"--base", "7/1/2024", "--csv", "-", abcd},
       lptest::expectedValues({{"ABCD4", a}}, 45296)},
      {"the same series twice", {"--csv", "-", efgh, efgh}, lptest::expectedValues({{"efgh3", b}, {"efgh3", b}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.status, 0) << o.messages;
    EXPECT_EQ(o.out, c.expected);
    EXPECT_EQ(o.messages, "") << "values on standard output are all that is said";
  }
}

TEST_F(ChartCommandLine, AListGivesSeriesAndOptionsThatArgumentsOverride) {
  multiserie::MultichartList list;
  list.series = {abcd.toStdString(), efgh.toStdString()};
  list.periods = 3;  // below the spin edit's 10
  list.removeHolidays = true;
  const auto mch = dir / "lista.MCH";
  multiserie::saveMultichartList(mch, list, multiserie::ProgramBuild::Lpcharts);
  const QString file = QString::fromStdString(mch.string());
  const auto lastOf = [](const std::vector<store::TRegistroLP>& days, std::size_t n) {
    return std::vector<store::TRegistroLP>(days.end() - static_cast<std::ptrdiff_t>(n), days.end());
  };

  Outcome o = run({"--mch", file, "--csv", "-"});
  EXPECT_EQ(o.status, 0) << o.messages;
  // The list's 3 periods come out as 10, the last ten days of each series.
  EXPECT_EQ(o.out, lptest::expectedValues({{"ABCD4", lastOf(a, 10)}, {"efgh3", lastOf(b, 10)}}));

  o = run({"--mch", file, "--periods", "12", "--csv", "-"});
  EXPECT_EQ(o.status, 0) << o.messages;
  // --periods 12 replaces the list's value. efgh3 has only ten days, so all ten are shown.
  EXPECT_EQ(o.out, lptest::expectedValues({{"ABCD4", lastOf(a, 12)}, {"efgh3", lastOf(b, 10)}}));

  o = run({"--mch", file, abcd, "--csv", "-"});
  // A series given both in a list and on the line is a usage error.
  EXPECT_EQ(o.status, kExitUsage);
}

TEST_F(ChartCommandLine, PngIsTheChartAloneFillingTheAskedSize) {
  struct Case {
    QStringList size;
    QSize expected;
  };
  const Case cases[] = {{{}, QSize(1000, 700)}, {{"--size", "640x480"}, QSize(640, 480)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.width());
    const QString png = path("grafico.png");
    const Outcome o = run(QStringList{"--png", png, abcd, efgh} + c.size);
    ASSERT_EQ(o.status, 0) << o.messages;
    const QImage image(png);
    ASSERT_EQ(image.size(), c.expected);
    // Something drawn near every edge: the chart was laid out at this size.
    QRect drawn;
    // Bounding box of every pixel darker than gray 200, which is everything drawn on the light
    // background.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 200) drawn |= QRect(x, y, 1, 1);
    EXPECT_LT(drawn.left(), image.width() / 10);
    EXPECT_GT(drawn.right(), image.width() * 9 / 10);
    EXPECT_LT(drawn.top(), image.height() / 10);
    EXPECT_GT(drawn.bottom(), image.height() * 9 / 10);
  }
}

TEST_F(ChartCommandLine, FailuresWriteNothingAndTellWhy) {
  const std::string old = "old bytes";
  const auto png = dir / "antigo.png", csv = dir / "antigo.txt";
  const QString pngs = QString::fromStdString(png.string()), csvs = QString::fromStdString(csv.string());
  const QStringList outputs{"--png", pngs, "--csv", csvs};
  // Its first day is the second Monday.
  const QString late = lp("NOVA.LP", {lptest::lpDay(lptest::kChartMonday + 7, 1, 1, 1, 1)});
  QStringList tooMany;
  // Twenty-one copies of one file, one over the limit. Repeats count as separate series, as the
  // "same series twice" case shows.
  for (int i = 0; i < 21; ++i) tooMany << abcd;
  struct Case {
    const char* name;
    QStringList arguments;
    int status;
    std::string message;
  };
  // The bounds are 10 to 1750 periods and 200 to 8000 pixels a side. In the last case only the
  // CSV's folder is missing, yet the PNG keeps its old bytes too.
  const Case cases[] = {
      {"no output", {abcd}, kExitUsage, "--png ou --csv"},
      {"no series", outputs, kExitUsage, "nenhuma série"},
      {"21 series", outputs + tooMany, kExitUsage, "Máximo de 20 séries por gráfico"},
      {"a base that is no date", outputs + QStringList{"--base", "30/02/2024", abcd}, kExitUsage, "Data inválida"},
      {"periods below 10", outputs + QStringList{"--periods", "9", abcd}, kExitUsage, "--periods"},
      {"periods above 1750", outputs + QStringList{"--periods", "1751", abcd}, kExitUsage, "--periods"},
      {"a side below 200", outputs + QStringList{"--size", "199x700", abcd}, kExitUsage, "--size"},
      {"a side above 8000", outputs + QStringList{"--size", "1000x8001", abcd}, kExitUsage, "--size"},
      {"a size without x", outputs + QStringList{"--size", "1000", abcd}, kExitUsage, "--size"},
      {"a missing series", outputs + QStringList{abcd, path("SUMIU.LP")}, kExitFailure,
       "Arquivo de série " + (dir / "SUMIU.LP").string() + " inexistente"},
      {"a missing indexer", outputs + QStringList{"--indexer", path("IGPM.LP"), abcd}, kExitFailure,
       "Arquivo de indexador " + (dir / "IGPM.LP").string() + " inexistente"},
      {"a date before the second series", outputs + QStringList{"--base", "3/1/2024", abcd, late}, kExitFailure,
       "Série NOVA.LP não tem data anterior ou igual a 3/1/2024"},
      {"a folder that does not exist", QStringList{"--png", pngs, "--csv", path("nada/x.txt"), abcd}, kExitFailure,
       (dir / "nada").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are reset before each case, so each case shows on its own that nothing was
    // written.
    lptest::writeBytes(png, old);
    lptest::writeBytes(csv, old);
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.status, c.status);
    EXPECT_PRED2(mentions, o.messages, c.message);
    EXPECT_EQ(lptest::readBytes(png), old);
    EXPECT_EQ(lptest::readBytes(csv), old);
  }
}

TEST_F(ChartCommandLine, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_PRED2(mentions, help.out, "--png");
  // LP_VERSION is a string-literal macro pasted into the expected text.
  EXPECT_EQ(run({"--version"}).out, "lpcharts " LP_VERSION "\n");
}

}  // namespace
}  // namespace lpcharts
