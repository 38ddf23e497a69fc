/*
 * Drives the multi-chart window through its own buttons, edits and mouse events to check drawing,
 * the date reference, recovery after errors, the cursor readout, zooming, the chart editor and
 * picture export. Each test gets a MultiChartWindow fixture. The fixture installs scripted
 * dialogs, writes two LP files, saves them as a multichart list file, fixes the clock, shows the
 * form and keeps a pointer to its chart. chooseList queues a timer callback before it clicks,
 * because the series dialog is modal: the click does not return until the dialog closes, and the
 * queued callback runs inside the dialog's loop to open the list and press OK. The script records
 * every dialog call and message, so tests assert on what a user would have been told.
 */
#include "apps/lpcharts/form_multi_chart_lp.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <optional>

#include "apps/lpcharts/chart_editor.h"
#include "apps/lpcharts/multi_chart.h"
#include "apps/lpcharts/multi_chart_view.h"
#include "apps/lpcharts/short_date.h"
#include "apps/multiserie/dlg_multi_serie_lp.h"
#include "apps/multiserie/multichart_list_file.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/widgets/qt_clipboard.h"
#include "tests/lpcharts/chart_series_files.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_dir.h"

namespace lpcharts {
namespace {

using lptest::chartQuotes;
using lptest::control;
using lptest::kChartMonday;

// Goes through QTest so the button emits clicked exactly as it does for a real press, running
// whatever slot the form connected.
void click(QWidget& window, const char* name) {
  QTest::mouseClick(control<QAbstractButton>(window, name), Qt::LeftButton);
}

// "Today" is 1 March 2024 from before the window exists.
struct FixedClock {
  // Installed in the constructor, so any code that reads the clock while this object lives sees
  // 10:00 on that day.
  FixedClock() {
    platform::setClockSource([] { return platform::LocalDateTime{2024, 3, 1, 10, 0, 0, 0}; });
  }
  // Clearing the source on destruction keeps the fixed day to this fixture alone.
  ~FixedClock() { platform::setClockSource({}); }
};

class MultiChartWindow : public testing::Test {
 protected:
  MultiChartWindow() {
    // Set before the form exists so every message box and file prompt the window raises goes to
    // the script instead of the screen.
    platform::setDialogs(&script);
    // The file stems ABCD4 and EFGH3 are the line names the tests expect back, without the .LP
    // extension.
    list.series = {lptest::writeLp(dir / "ABCD4.LP", chartQuotes(4, 10, 0.5f)).string(),
                   lptest::writeLp(dir / "EFGH3.LP", chartQuotes(4, 30, -0.5f)).string()};
    list.periods = 200;
    list.removeHolidays = true;
    mch = (dir / "lista.MCH").string();
    // The dialog opened by chooseList reads this file, so it must be saved before any test chooses
    // the list.
    multiserie::saveMultichartList(mch, list, multiserie::ProgramBuild::Lpcharts);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The chart is owned by the view; this raw pointer stays valid for as long as the form does.
    chart = control<MultiChartView>(form, "MultiGrafico")->chart();
  }
  ~MultiChartWindow() override { platform::setDialogs(nullptr); }

  // Chooses the series of the list in the dialog, as a user does, and draws them.
  void chooseList() {
    // A zero timer fires only once an event loop runs, which here is the modal dialog's loop
    // started by the click below.
    QTimer::singleShot(0, [this] {
      auto* dialog = form.findChild<multiserie::TDlgMultiSerieLP*>("DlgMultiSerieLP");
      ASSERT_NE(dialog, nullptr);
      // The next file prompt the dialog raises gets this path, which is the list saved in the
      // constructor.
      script.fileNames = {mch};
      click(*dialog, "BOpenMultichart");
      click(*dialog, "BOk");
    });
    // Returns only after the lambda has pressed OK and the form has finished drawing the chosen
    // series.
    click(form, "BEscolheSeries");
  }

  std::vector<std::string> lineNames() const {
    std::vector<std::string> names;
    // chart->series() is in drawing order, so the names come back in the order the list holds
    // them.
    for (QAbstractSeries* s : chart->series()) names.push_back(s->name().toStdString());
    return names;
  }

  // Where a value sits in the view.
  QPoint viewPoint(QPointF chartPoint) const {
    auto* view = control<MultiChartView>(form, "MultiGrafico");
    // Chart coordinates go to the scene and then to the view; mapFromScene yields viewport
    // coordinates, which is where QTest must send mouse events.
    return view->mapFromScene(chart->mapToScene(chartPoint));
  }

  // Mouse events for a QGraphicsView are handled by its viewport, not by the view widget itself.
  QWidget* viewport() const { return control<MultiChartView>(form, "MultiGrafico")->viewport(); }

  // Members are destroyed in reverse order, so the form goes first while the script, the clock and
  // the temporary files still exist.
  lptest::TempDir dir;
  platform::ScriptedDialogs script;
  multiserie::MultichartList list;
  std::string mch;
  // Declared before form, so the form is built after the clock is fixed and its date edit starts
  // from the fixed day.
  FixedClock clock;
  TFormMultiChartLP form;
  QChart* chart = nullptr;
};

TEST_F(MultiChartWindow, DrawsTheSeriesOfTheDialogUnderTheirTitles) {
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("MultiGráfico de LPs 1.0"));
  // Before any series is chosen the chart has no title; the title appears only once lines are
  // drawn.
  EXPECT_TRUE(chart->title().isEmpty());
  chooseList();
  EXPECT_EQ(lineNames(), (std::vector<std::string>{"ABCD4", "EFGH3"}));
  EXPECT_EQ(chart->title(), QString::fromUtf8("Fechamentos não indexados"));
  EXPECT_EQ(valueAxis(*chart)->titleText(), QString::fromUtf8("100% = média"));
  // Passes if the dialogs were never used or only prompted for files; front() is read only when
  // the check fails, and then a message exists.
  EXPECT_TRUE(script.calls.empty() || script.messages().empty()) << script.messages().front();

  // Date mode: the typed day is the reference, and the update redraws.
  control<QRadioButton>(form, "RBData")->click();
  auto* date = control<QLineEdit>(form, "EDData");
  // kChartMonday + 2 is the third day of the series. In date mode that day's close becomes 100%,
  // so the third point of the first line must be exactly 1.0.
  date->setText(QString::fromStdString(shortDateText(kChartMonday + 2, platform::userSeparators().shortDate)));
  click(form, "BUpdateGrafico");
  EXPECT_EQ(valueAxis(*chart)->titleText(), QString::fromUtf8("100% = fech em ") + date->text());
  EXPECT_DOUBLE_EQ(static_cast<QLineSeries*>(chart->series().front())->at(2).y(), 1.0);
}

TEST_F(MultiChartWindow, DrawsTheFilesItIsGivenAndRefusesMoreThanTwenty) {
  // openSeries skips the dialog, so no scripted call should be made.
  form.openSeries(list.series);
  EXPECT_EQ(lineNames(), (std::vector<std::string>{"ABCD4", "EFGH3"}));
  EXPECT_TRUE(script.calls.empty());

  // 21 copies of one file is one over the limit. The form refuses with a single message and leaves
  // the two lines already drawn.
  form.openSeries(std::vector<std::string>(21, list.series.front()));
  EXPECT_EQ(script.messages(), std::vector<std::string>{"Máximo de 20 séries por gráfico"});
  EXPECT_EQ(lineNames(), (std::vector<std::string>{"ABCD4", "EFGH3"}));
}

TEST_F(MultiChartWindow, ErrorsLeaveNoWaitCursorAndTheButtonsEnabled) {
  chooseList();
  struct Case {
    const char* name;
    std::string typed;
    std::string message;
    std::vector<std::string> lines;  // after the error
  };
  // Three days before the first day in the files, so no series has a record on or before it.
  const std::string early = shortDateText(kChartMonday - 3, platform::userSeparators().shortDate);
  const Case cases[] = {
      {"no date", "amanhã", "Data inválida", {"ABCD4", "EFGH3"}},
      {"before the first slot", early, "Série ABCD4.LP não tem data anterior ou igual a " + early, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.calls.clear();
    // Each case redraws first, because the earlier-date case leaves the chart empty and the next
    // case needs lines to lose or keep.
    chooseList();
    control<QRadioButton>(form, "RBData")->click();
    control<QLineEdit>(form, "EDData")->setText(QString::fromStdString(c.typed));
    click(form, "BUpdateGrafico");
    EXPECT_EQ(script.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(control<QWidget>(form, "BEscolheSeries")->isEnabled());
    EXPECT_TRUE(control<QWidget>(form, "BUpdateGrafico")->isEnabled());
    // An unreadable date keeps the old lines, while a date no series reaches clears them all.
    EXPECT_EQ(lineNames(), c.lines);
    // Back to average mode so the next chooseList draws with the default reference.
    control<QRadioButton>(form, "RBMedia")->click();
  }
}

TEST_F(MultiChartWindow, NoSecondDrawingStartsWhileOneRuns) {
  // Four series, with the first repeated, make the drawing long enough for events to be processed
  // between lines.
  list.series.push_back(lptest::writeLp(dir / "IJKL11.LP", chartQuotes(4, 20, 0.1f)).string());
  list.series.push_back(list.series.front());
  multiserie::saveMultichartList(mch, list, multiserie::ProgramBuild::Lpcharts);
  // Runs while the window paints between series.
  bool startEnabled = true, updateEnabled = true;
  // The outer timer fires first, inside the dialog's loop, and queues the inner one behind
  // chooseList's own callback. The inner one therefore runs only once drawing has begun and lets
  // events through.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      startEnabled = control<QWidget>(form, "BEscolheSeries")->isEnabled();
      updateEnabled = control<QWidget>(form, "BUpdateGrafico")->isEnabled();
    });
  });
  chooseList();
  // A repeated file is drawn again under the same name rather than being skipped.
  EXPECT_EQ(lineNames(), (std::vector<std::string>{"ABCD4", "EFGH3", "IJKL11", "ABCD4"}));
  EXPECT_FALSE(startEnabled);
  EXPECT_FALSE(updateEnabled);
  // After drawing ends both buttons must be enabled again, even though they were disabled during
  // it.
  EXPECT_TRUE(control<QWidget>(form, "BEscolheSeries")->isEnabled());
  EXPECT_TRUE(control<QWidget>(form, "BUpdateGrafico")->isEnabled());
}

TEST_F(MultiChartWindow, TheDateEditFollowsTheReferenceChoice) {
  auto* date = control<QLineEdit>(form, "EDData");
  // A year before the clock's 1 March 2024.
  EXPECT_EQ(readShortDate(date->text().toStdString(), platform::userSeparators().shortDate), 45352 - 365);
  // The date edit is enabled only in date mode. The radio buttons switch it both ways.
  EXPECT_FALSE(date->isEnabled());
  control<QRadioButton>(form, "RBData")->click();
  EXPECT_TRUE(date->isEnabled());
  control<QRadioButton>(form, "RBMedia")->click();
  EXPECT_FALSE(date->isEnabled());
}

TEST_F(MultiChartWindow, TheCursorReadsTheDayAndValueUnderTheMouse) {
  auto* label = control<QLabel>(form, "LCursorValue");
  auto* cursor = control<QAbstractButton>(form, "CBCursor");
  chooseList();
  // The third point of the first line: 3 January, 10 over the average of 10 to 19.5.
  auto* first = static_cast<QLineSeries*>(chart->series().front());
  // mapToPosition turns the point's value into chart coordinates for that series' axes, and
  // viewPoint turns those into viewport pixels.
  const QPoint third = viewPoint(chart->mapToPosition(first->at(2), first));

  QTest::mouseMove(viewport(), third);
  // Mouse moves do nothing to the label until the cursor check box is on.
  EXPECT_TRUE(label->text().isEmpty()) << "the cursor is off";

  cursor->click();
  QTest::mouseMove(viewport(), QPoint(2, 2));  // a move to the same place is no move
  QTest::mouseMove(viewport(), third);
  // The label holds the day as d/M/yy, two spaces, then the value with two decimals.
  EXPECT_EQ(label->text(), QString("3/1/24  ") + QString::asprintf("%.2f", 11.0 / 14.75));

  // Outside the plot the label keeps its text.
  QTest::mouseMove(viewport(), QPoint(3, 3));
  EXPECT_EQ(label->text(), QString("3/1/24  ") + QString::asprintf("%.2f", 11.0 / 14.75));
}

TEST_F(MultiChartWindow, ADragZoomsAndZoomOutUndoesIt) {
  auto* zoomOut = control<QAbstractButton>(form, "BZoomOut");
  chooseList();
  // Zoom out stays disabled until a zoom exists to undo.
  EXPECT_FALSE(zoomOut->isEnabled());
  const QRectF plot = chart->plotArea();
  // Pressing 20 pixels inside the plot's top-left corner and releasing at its centre drags a
  // rubber band inside the plot, which zooms into that rectangle.
  const auto drag = [&] {
    QTest::mousePress(viewport(), Qt::LeftButton, {}, viewPoint(plot.topLeft() + QPointF(20, 20)));
    QTest::mouseMove(viewport(), viewPoint(plot.center()));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, viewPoint(plot.center()));
  };
  drag();
  EXPECT_TRUE(chart->isZoomed());
  EXPECT_TRUE(zoomOut->isEnabled());
  click(form, "BZoomOut");
  EXPECT_FALSE(chart->isZoomed());
  EXPECT_FALSE(zoomOut->isEnabled());

  // A right click resets it too.
  drag();
  EXPECT_TRUE(zoomOut->isEnabled());
  // For a QChartView with a rubber band, a right click zooms out; the form must also disable the
  // zoom-out button then.
  QTest::mouseClick(viewport(), Qt::RightButton, {}, viewPoint(plot.center()));
  EXPECT_FALSE(chart->isZoomed());
  EXPECT_FALSE(zoomOut->isEnabled());
}

TEST_F(MultiChartWindow, TheEditorChangesTheChartOnlyOnOk) {
  chooseList();
  // Cancel runs first and OK second on the same chart. The Cancel pass therefore also shows that
  // nothing set in the editor leaks before OK.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ChartEditor editor(*chart);
    control<QLineEdit>(editor, "EdTitulo")->setText("Meu gráfico");
    control<QCheckBox>(editor, "CBLegenda")->setChecked(false);
    auto* lines = control<QTableWidget>(editor, "TBLinhas");
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(lines->item(1, 0)->text(), "EFGH3");
    // Column 2 of the lines table holds a width spin box and column 3 a visible check box, one row
    // per line in chart order.
    static_cast<QSpinBox*>(lines->cellWidget(1, 2))->setValue(4);
    static_cast<QCheckBox*>(lines->cellWidget(0, 3))->setChecked(false);
    // Both outcomes are checked on the same chart: after Cancel everything keeps its drawn value,
    // and after OK the title, legend, width and visibility change.
    ok ? editor.accept() : editor.reject();
    auto* first = static_cast<QLineSeries*>(chart->series().at(0));
    auto* second = static_cast<QLineSeries*>(chart->series().at(1));
    EXPECT_EQ(chart->title(), ok ? QString::fromUtf8("Meu gráfico") : QString::fromUtf8("Fechamentos não indexados"));
    EXPECT_EQ(chart->legend()->isVisible(), !ok);
    EXPECT_EQ(second->pen().width(), ok ? 4 : 1);
    EXPECT_EQ(first->isVisible(), !ok);
    // The colour is not edited here, so the second line keeps lineColour(1) either way.
    EXPECT_EQ(second->pen().color(), lineColour(1));
  }
}

// The drawn chart reaches a report through the clipboard or a PNG file, both as
// the window shows it and without the crosshair over it.
TEST_F(MultiChartWindow, CopiesAndSavesTheChartAsAPicture) {
  // Installs itself for its own lifetime only, so copies made after this test go back to the
  // default clipboard.
  struct RecordedClipboard : platform::RecordingClipboard {
    RecordedClipboard() { platform::setClipboard(this); }
    ~RecordedClipboard() override { platform::setClipboard(nullptr); }
  } clipboard;
  chooseList();
  auto* first = static_cast<QLineSeries*>(chart->series().front());
  control<QAbstractButton>(form, "CBCursor")->click();
  QTest::mouseMove(viewport(), QPoint(2, 2));
  QTest::mouseMove(viewport(), viewPoint(chart->mapToPosition(first->at(2), first)));
  // The crosshair is drawn in pure yellow. Any such pixel shows it is in the image.
  const auto hasYellow = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == qRgb(255, 255, 0)) return true;
    return false;
  };
  // The check is made on a grab of the view, so the crosshair is really showing before the copy is
  // taken.
  ASSERT_TRUE(hasYellow(control<MultiChartView>(form, "MultiGrafico")->grab().toImage())) << "no crosshair shown";

  click(form, "BCopiaGrafico");
  ASSERT_EQ(clipboard.pictures.size(), 1u);
  const QImage copied = platform::toQImage(clipboard.pictures.front());
  // The copied picture has the size of the chart item and contains no crosshair pixels.
  EXPECT_EQ(copied.size(), chart->size().toSize());
  EXPECT_FALSE(hasYellow(copied));

  const struct {
    const char* name;
    std::optional<std::string> answer;
    bool written;
  } cases[] = {
      {"cancelled", std::nullopt, false},
      {"saved", (dir / "grafico.png").string(), true},
      {"no such folder", (dir / "nada" / "grafico.png").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script.calls.clear();
    // A nullopt answer stands for the user cancelling the save prompt.
    script.fileNames = {c.answer};
    click(form, "BSalvaImagem");
    ASSERT_FALSE(script.calls.empty());
    // Every pass must ask for a file with png as the default extension.
    EXPECT_EQ(script.calls.front().request.defaultExtension, "png");
    if (!c.answer) {
      // A cancel raises only the prompt itself: no message and no file.
      EXPECT_EQ(script.calls.size(), 1u);
      continue;
    }
    const QImage saved(QString::fromStdString(*c.answer), "PNG");
    EXPECT_EQ(!saved.isNull(), c.written);
    if (c.written) {
      // Both images are converted to ARGB32 so that pixel formats do not matter; the saved file
      // must match the clipboard picture pixel for pixel.
      EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32), copied.convertToFormat(QImage::Format_ARGB32));
      EXPECT_EQ(script.calls.size(), 1u) << script.messages().front();
    } else {
      // A folder that does not exist gives exactly one message, which names the path that could
      // not be written.
      ASSERT_EQ(script.messages().size(), 1u);
      EXPECT_NE(script.messages().front().find(*c.answer), std::string::npos) << script.messages().front();
    }
  }
}

}  // namespace
}  // namespace lpcharts
