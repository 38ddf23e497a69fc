#include "apps/lpforge/tf_edita_lps.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "apps/lpforge/dock_panel.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop_opener.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/widgets/date_edit.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/when_modal.h"
#include "tools/lptool/series_transfer_commands.h"

namespace lpforge {
namespace {

using lptest::control;
using lptest::LpContent;

using lptest::whenModal;

// Types a day into the day editor and confirms it; `also` may change more.
void typeDay(QWidget* editor, const QDate& date, const QString& close = {}) {
  // Only the day and, if given, the close are set; whether OK closes the dialog is up to the
  // form's own checks.
  lptest::control<platform::DateEdit>(*editor, "EdData")->setDate(date);
  if (!close.isEmpty()) lptest::control<QLineEdit>(*editor, "EdFech")->setText(close);
  QTest::mouseClick(lptest::control<QPushButton>(*editor, "BOk"), Qt::LeftButton);
}

// Day numbers count from 30 December 1899, so 36526 is 1 January 2000, as the cells of the copy
// test show.
QDate dateOf(std::uint16_t day) { return QDate(1899, 12, 30).addDays(day); }

class TFEditaLPsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The cells then show 3652.7 for a price and 3,652,600.00 for a volume.
    lptest::setUserSeparators('.', ',');
    // Fixes today as 07/01/2000, the day a new file's single record gets.
    platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 7, 15, 30}; });
    // Run before any form is built in each test.
    store::InicializaPrograma("lpforge", store::LpDirectorySource::Registry);
    platform::setDialogs(&dialogs);
    platform::setClipboard(&clipboard);
  }
  void TearDown() override {
    platform::FileFaults::clear();
    platform::setDialogs(nullptr);
    platform::setClipboard(nullptr);
    platform::setClockSource({});
    lptest::forgetUserSeparators();
  }

  // A window showing a file of `days` (prices by lpDays).
  std::filesystem::path openWith(TFEditaLPs& form, std::initializer_list<std::uint16_t> days,
                                 std::vector<lptest::LpEvent> events = {}) {
    // Every window in these tests edits the same ABCD4.LP, with any events written alongside the
    // records.
    const auto path = lptest::writeLp(dir / "ABCD4.LP", LpContent(lptest::lpDays(days), std::move(events)));
    form.OpenSeries(path.string());
    EXPECT_TRUE(form.FileOpen()) << dialogs.messages().back();
    return path;
  }
  void select(TFEditaLPs& form, int top, int left, int bottom, int right) {
    auto* grid = control<QTableView>(form, "GridCots");
    // Test rows count from 1 and model rows from 0. The current index is set before the selection
    // so actions that use the current row see the block's top-left cell.
    grid->setCurrentIndex(grid->model()->index(top - 1, left));
    grid->selectionModel()->select(
        QItemSelection(grid->model()->index(top - 1, left), grid->model()->index(bottom - 1, right)),
        QItemSelectionModel::ClearAndSelect);
  }
  QString cell(TFEditaLPs& form, int row, int column) {
    auto* grid = control<QTableView>(form, "GridCots");
    // Returns the displayed text, so checks follow the separators and decimals the grid uses.
    return grid->model()->index(row - 1, column).data().toString();
  }

  platform::ScriptedDialogs dialogs;
  platform::RecordingClipboard clipboard;
  lptest::TempDir dir;
};

TEST_F(TFEditaLPsTest, NewFileHoldsTodayAloneAndRefusesAnExistingName) {
  TFEditaLPs form;
  EXPECT_EQ(form.windowTitle(), "LPForge 32");
  // Record insertion is disabled while no file is open.
  EXPECT_FALSE(control<QToolButton>(form, "BInsReg")->isEnabled());
  const auto path = dir / "novo.LP";
  // A leftover events file with the new name must be emptied when the file is created.
  lptest::writeBytes(dir / "novo.LPx", "stale events");
  dialogs.fileNames.push_back(path.string());
  control<QAction>(form, "MCriaNova")->trigger();
  ASSERT_FALSE(dialogs.calls.empty());
  // The prompt does not confirm overwriting, because the form itself refuses names that already
  // exist.
  EXPECT_FALSE(dialogs.calls.back().request.confirmOverwrite);
  const auto created = lptest::readLp(path);
  ASSERT_EQ(created.records.size(), 1u);
  EXPECT_EQ(created.records[0], store::TRegistroLP{.Data = store::Hoje});
  EXPECT_EQ(lptest::readBytes(dir / "novo.LPx"), "");
  EXPECT_EQ(control<QLabel>(form, "StNumReg")->text(), "1");
  // The grid has one more row than the file has records: an empty row at the end.
  EXPECT_EQ(control<QTableView>(form, "GridCots")->model()->rowCount(), 2);
  EXPECT_EQ(cell(form, 1, 1), "07/01/2000");
  EXPECT_EQ(cell(form, 1, 2), "0");
  EXPECT_EQ(form.windowTitle().toStdString(), path.string());
  EXPECT_TRUE(control<QToolButton>(form, "BInsReg")->isEnabled());

  dialogs.fileNames.push_back(path.string());
  control<QAction>(form, "MCriaNova")->trigger();
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "já existe");
  // An existing name beeps and then shows its message, so the beep is the second-to-last call.
  EXPECT_EQ(dialogs.calls[dialogs.calls.size() - 2].what, "beep");
}

TEST_F(TFEditaLPsTest, SelectAllAndDeleteEmptiesTheFile) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528, 36529, 36530});
  control<QAction>(form, "SelecionaTodos1")->trigger();
  // The queued Yes answers the delete confirmation, which names the range 1 to 5.
  dialogs.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(control<QToolButton>(form, "BDelReg"), Qt::LeftButton);
  EXPECT_EQ(dialogs.messages().back(), "Apagar registros de 1 a 5?");
  EXPECT_TRUE(lptest::readLp(path).records.empty());
  EXPECT_EQ(control<QLabel>(form, "StNumReg")->text(), "0");
  // With no records left only the empty row remains.
  EXPECT_EQ(control<QTableView>(form, "GridCots")->model()->rowCount(), 1);
}

TEST_F(TFEditaLPsTest, InsertingOnTheEmptyRowAppends) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527});
  // Row 3 is the empty row after two records, and inserting there appends.
  select(form, 3, 1, 3, 1);
  whenModal([](QWidget* editor) { typeDay(editor, dateOf(36531), "12.5"); });
  QTest::mouseClick(control<QToolButton>(form, "BInsReg"), Qt::LeftButton);
  const auto records = lptest::readLp(path).records;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].Data, 36531);
  EXPECT_EQ(records[2].Fechamento, 12.5f);
  // Fields not typed into the dialog take the last record's values.
  EXPECT_EQ(records[2].Volume, records[1].Volume);  // the defaults came from the last record
  EXPECT_EQ(control<QLabel>(form, "StNumReg")->text(), "3");
}

TEST_F(TFEditaLPsTest, AnOutOfOrderDayIsRefusedAndTheDialogStaysOpen) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528});
  const std::string before = lptest::readBytes(path);
  select(form, 2, 1, 2, 1);
  bool stayedOpen = false;
  whenModal([&](QWidget* editor) {
    // Record 2 is given record 3's day. The form refuses it and the dialog is still visible after
    // OK, with the file unchanged.
    typeDay(editor, dateOf(36528));
    stayedOpen = editor->isVisible();
  });
  QTest::mouseClick(control<QToolButton>(form, "BEdReg"), Qt::LeftButton);
  EXPECT_TRUE(stayedOpen);
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "deve ser anterior à do registro 3");
  EXPECT_EQ(lptest::readBytes(path), before);
}

TEST_F(TFEditaLPsTest, AFailedEditIsReportedAndTheGridShowsTheDisk) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528});
  const std::string before = lptest::readBytes(path);
  select(form, 2, 1, 2, 1);
  // Writes to ABCD4.LP fail only between here and the clear below, so only the edit's save is hit.
  platform::FileFaults::failWritesAfter("ABCD4.LP", 0);
  whenModal([](QWidget* editor) { typeDay(editor, dateOf(36527), "99"); });
  QTest::mouseClick(control<QToolButton>(form, "BEdReg"), Qt::LeftButton);
  platform::FileFaults::clear();
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "ABCD4.LP");
  EXPECT_EQ(lptest::readBytes(path), before);
  // The grid is reread from disk, so it shows the old close 3652.7, not the 99 typed.
  EXPECT_EQ(cell(form, 2, 2).toStdString(), "3652.7");
}

TEST_F(TFEditaLPsTest, AFileRenamedOverTheOpenOneIsReopenedNotWritten) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528});
  const auto fresh = lptest::writeLp(dir / "novo.tmp", LpContent(lptest::lpDays({36530, 36531})));
  // The open file is replaced behind the form's back by a two-record file.
  std::filesystem::rename(fresh, path);
  const std::string replaced = lptest::readBytes(path);
  control<QAction>(form, "SelecionaTodos1")->trigger();
  dialogs.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(control<QToolButton>(form, "BDelReg"), Qt::LeftButton);
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "foi substituído");
  // The delete is refused, the new file is left as it is, and the form reopens it and shows 2
  // records.
  EXPECT_EQ(lptest::readBytes(path), replaced);
  EXPECT_EQ(control<QLabel>(form, "StNumReg")->text(), "2");
}

TEST_F(TFEditaLPsTest, BlockCopyGoesToTheClipboard) {
  TFEditaLPs form;
  openWith(form, {36526, 36527, 36528, 36529, 36530, 36531, 36532});
  // Rows 5 to 7, columns 2 to 4: closes, highs and lows.
  select(form, 5, 2, 7, 4);
  control<QAction>(form, "Copia1")->trigger();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  // Tab-separated lines ending in CRLF, with a header row whose first cell is empty; each line
  // starts with the record's date even though that column is not selected.
  EXPECT_EQ(clipboard.texts[0],
            "\tFech\tMax\tMin\r\n"
            "05/01/2000\t3653.0\t3655.0\t3651.0\r\n"
            "06/01/2000\t3653.1\t3655.1\t3651.1\r\n"
            "07/01/2000\t3653.2\t3655.2\t3651.2\r\n");
}

// The help page goes to the desktop's viewer; when nothing opens it, the user is told.
TEST_F(TFEditaLPsTest, HelpOpensItsPageInTheDesktopsViewer) {
  // The recording opener keeps the documents it is asked to open, and its opens flag decides
  // whether an open succeeds.
  platform::RecordingDesktopOpener opener;
  platform::setDesktopOpener(&opener);
  TFEditaLPs form;
  control<QAction>(form, "Ajuda1")->trigger();
  ASSERT_EQ(opener.documents.size(), 1u);
  EXPECT_EQ(opener.documents[0].filename(), "ajuda.html");
  EXPECT_TRUE(std::filesystem::is_regular_file(opener.documents[0]));
  EXPECT_TRUE(dialogs.calls.empty());

  // With opens false, one warning is shown, naming ajuda.html.
  opener.opens = false;
  control<QAction>(form, "Ajuda1")->trigger();
  platform::setDesktopOpener(nullptr);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(dialogs.calls[0].text.find("ajuda.html"), std::string::npos) << dialogs.calls[0].text;
  EXPECT_PRED2(lptest::mentions, dialogs.calls[0].text, "A ajuda não foi aberta");
}

TEST_F(TFEditaLPsTest, NominalValuesMultiplyPricesByTheFactorOfTheirDay) {
  TFEditaLPs form;
  // A 'd' event with factor 2.0 on the first day.
  const auto path = openWith(form, {36526, 36527}, {{'d', 36526, 2.0}});
  EXPECT_EQ(cell(form, 1, 9), "1.0000");
  EXPECT_EQ(cell(form, 1, 2), "3652.6");
  QTest::mouseClick(control<QCheckBox>(form, "CBValsNominais"), Qt::LeftButton);
  // In nominal mode column 9 shows the day's factor and prices are multiplied by it: 3652.6 × 2 =
  // 7305.2. The second day keeps factor 1.
  EXPECT_EQ(cell(form, 1, 9), "2.0000");
  EXPECT_EQ(cell(form, 1, 2), "7305.2");
  EXPECT_EQ(cell(form, 2, 9), "1.0000");
  // Column 8 shows the volume with thousands separators and two decimals.
  EXPECT_EQ(cell(form, 1, 8), lptest::readLp(path).records[0].Volume == 3652600 ? "3,652,600.00" : "?");
}

TEST_F(TFEditaLPsTest, NewEventFromTheGridDividesTheDaysUpToIt) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528});
  select(form, 2, 1, 2, 1);
  QString price;
  whenModal([&](QWidget* dialog) {
    price = control<QLineEdit>(*dialog, "EdPrAtDiv")->text();
    // The price field is read before anything changes: it shows the selected row's close, 3652.7.
    control<QComboBox>(*dialog, "cmbevento")->setCurrentIndex(5);  // Desdobramento
    control<QLineEdit>(*dialog, "edDesdobro")->setText("2");
    QTest::mouseClick(control<QPushButton>(*dialog, "BOk"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QToolButton>(form, "BNovoEvento"), Qt::LeftButton);
  EXPECT_EQ(price, "3652.7");
  const auto disk = lptest::readLp(path);
  ASSERT_EQ(disk.events.size(), 1u);
  EXPECT_EQ(disk.events[0].Tipo, 'd');
  EXPECT_EQ(disk.events[0].Data, 36527);
  // The split divides record 2, the event's day, by 2 and leaves record 3 unchanged.
  EXPECT_EQ(disk.records[1].Fechamento, 3652.7f / 2);
  EXPECT_EQ(disk.records[2].Fechamento, 3652.8f);
  EXPECT_EQ(cell(form, 2, 2).toStdString(), "1826.3");
}

TEST_F(TFEditaLPsTest, TheEventListInsertsAppliesAndUndoes) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528});
  const auto original = lptest::readLp(path).records;
  QString count;
  // Two dialogs nest: the event list, then the event editor opened by BInsere. The inner handler
  // is queued before the click that opens it.
  whenModal([&](QWidget* list) {
    auto* grid = control<QTableWidget>(*list, "GridEventos");
    grid->setCurrentCell(0, 0);  // the empty row: append
    whenModal([](QWidget* dialog) {
      control<QComboBox>(*dialog, "cmbevento")->setCurrentIndex(0);
      control<platform::DateEdit>(*dialog, "EdData")->setDate(dateOf(36527));
      control<QLineEdit>(*dialog, "EdFator")->setText("2");
      QTest::mouseClick(control<QPushButton>(*dialog, "BOk"), Qt::LeftButton);
    });
    // Queued answers are used in order; this one accepts applying the new event to the prices.
    dialogs.answers.push_back(platform::Answer::Yes);  // apply it
    QTest::mouseClick(control<QPushButton>(*list, "BInsere"), Qt::LeftButton);
    count = control<QLabel>(*list, "StNEventos")->text();
    QTest::mouseClick(control<QPushButton>(*list, "BFecha"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QToolButton>(form, "BEventos"), Qt::LeftButton);
  EXPECT_EQ(count.toStdString(), "1 eventos");
  auto disk = lptest::readLp(path);
  ASSERT_EQ(disk.events.size(), 1u);
  // Applying factor 2 halved record 2's close, both on disk and in the grid.
  EXPECT_EQ(disk.records[1].Fechamento, original[1].Fechamento / 2);
  EXPECT_EQ(cell(form, 2, 2).toStdString(), "1826.3");

  whenModal([&](QWidget* list) {
    control<QTableWidget>(*list, "GridEventos")->setCurrentCell(0, 0);
    // The two Yes answers confirm the deletion and then the undo of its effect on the prices.
    dialogs.answers.push_back(platform::Answer::Yes);  // delete it
    dialogs.answers.push_back(platform::Answer::Yes);  // and undo it
    QTest::mouseClick(control<QPushButton>(*list, "BApaga"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(*list, "BFecha"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QToolButton>(form, "BEventos"), Qt::LeftButton);
  disk = lptest::readLp(path);
  EXPECT_TRUE(disk.events.empty());
  // After deleting and undoing, the records equal the originals exactly and no events remain.
  EXPECT_EQ(disk.records, original);
}

// Both grids show every column whole: the main window opens wide enough for
// all of them, and the event list fits its columns to their texts.
TEST_F(TFEditaLPsTest, TheGridsShowTheirColumnsWhole) {
  TFEditaLPs form;
  // A long factor and a large volume event widen the event list's columns.
  openWith(form, {36526, 36527, 36528}, {{'F', 36527, 1.2345678}, {'V', 36528, 1000.0}});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* grid = control<QTableView>(form, "GridCots");
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  // The main grid must show no horizontal scroll bar, with its viewport at least as wide as all
  // its columns.
  EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());

  whenModal([&](QWidget* list) {
    auto* events = control<QTableWidget>(*list, "GridEventos");
    for (int c = 0; c < events->columnCount(); ++c) {
      SCOPED_TRACE(c);
      // Each event column is at least as wide as both its content and its header.
      EXPECT_GE(events->columnWidth(c), static_cast<QAbstractItemView*>(events)->sizeHintForColumn(c));
      EXPECT_GE(events->columnWidth(c), events->horizontalHeader()->sectionSizeHint(c));
    }
    EXPECT_GE(events->viewport()->width(), events->horizontalHeader()->length());
    QTest::mouseClick(control<QPushButton>(*list, "BFecha"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QToolButton>(form, "BEventos"), Qt::LeftButton);
}

TEST_F(TFEditaLPsTest, ExportAndImportWriteWhatTheCommandLineWrites) {
  TFEditaLPs form;
  const auto path = openWith(form, {36526, 36527, 36528}, {{'B', 36527, 1.1}});
  for (const bool nominal : {false, true}) {
    for (const char* name : {"serie.txt", "serie.xls"}) {
      SCOPED_TRACE(std::string(name) + (nominal ? " nominal" : ""));
      // Setting the box to the opposite value and then clicking it leaves it at nominal while
      // still firing the form's click handler.
      control<QCheckBox>(form, "CBValsNominais")->setChecked(!nominal);
      QTest::mouseClick(control<QCheckBox>(form, "CBValsNominais"), Qt::LeftButton);
      dialogs.fileNames.push_back((dir / name).string());
      control<QAction>(form, "MExporta")->trigger();
      std::string error;
      // The command-line export of the same file is the reference, and the window's file must
      // match it byte for byte.
      ASSERT_TRUE(
          lptool::exportSeriesFile(path.string(), (dir / ("cli_" + std::string(name))).string(), nominal, error))
          << error;
      EXPECT_EQ(lptest::readBytes(dir / name), lptest::readBytes(dir / ("cli_" + std::string(name))));
      EXPECT_PRED2(lptest::mentions, control<QStatusBar>(form, "statusbar")->currentMessage().toStdString(),
                   "Exportado para " + (dir / name).string());
    }
  }
  EXPECT_EQ(lptest::readBytes(dir / "serie.prt"), "");  // nominal: the prices carry the event

  // Importing over the open file shows the new contents.
  control<QCheckBox>(form, "CBValsNominais")->setChecked(false);
  // One semicolon-separated line; the import asks first for the text file and then for the LP to
  // write.
  dir.write("novo.txt", "01/01/2000;1;1;1;1;1;1;1\r\n");
  dialogs.fileNames.push_back((dir / "novo.txt").string());
  dialogs.fileNames.push_back(path.string());
  control<QAction>(form, "MImporta")->trigger();
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "1 registro importado");
  // Importing over the open file reloads it, and the count drops to the single imported record.
  EXPECT_EQ(control<QLabel>(form, "StNumReg")->text(), "1");
}

TEST_F(TFEditaLPsTest, ThePanelFoldsByItsTabAndDocksBackWhenItsWindowCloses) {
  TFEditaLPs form;
  form.show();
  auto* panel = control<DockPanel>(form, "PanelManagerLPForge");
  auto* tab = panel->findChild<QWidget*>("PanelTab");
  ASSERT_NE(tab, nullptr);
  // A click on the tab folds the panel and hides MPanelLPForge; a second click shows it again.
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_TRUE(panel->folded());
  EXPECT_FALSE(control<QWidget>(form, "MPanelLPForge")->isVisible());
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_TRUE(control<QWidget>(form, "MPanelLPForge")->isVisible());
  panel->setFloating(true);
  EXPECT_TRUE(panel->isFloating());
  // Closing the floating panel docks it back and keeps it visible, not hidden.
  panel->close();
  EXPECT_FALSE(panel->isFloating());
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(TFEditaLPsTest, AnArgumentThatNamesNoFileIsReported) {
  TFEditaLPs form;
  // Three bad arguments follow: a missing file, text that is not an LP, and a file that cannot be
  // opened for writing. Each leaves no file open and a message naming the file or the problem.
  form.openArgument((dir / "NADA.LP").string());
  EXPECT_FALSE(form.FileOpen());
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "NADA.LP");
  const auto notLp = dir.write("texto.LP", "isto não é um LP");
  form.openArgument(notLp.string());
  EXPECT_FALSE(form.FileOpen());
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "não é um arquivo LP");
  const auto readOnly = lptest::writeLp(dir / "SO.LP", LpContent(lptest::lpDays({36526})));
  platform::FileFaults::failWriteOpens("SO.LP");
  form.openArgument(readOnly.string());
  EXPECT_FALSE(form.FileOpen());
  EXPECT_PRED2(lptest::mentions, dialogs.messages().back(), "SO.LP para leitura e gravação");
}

TEST_F(TFEditaLPsTest, FindingADayTakesTheNearestRecordTheSearchReaches) {
  TFEditaLPs form;
  openWith(form, {36526, 36527, 36530, 36531});
  auto* grid = control<QTableView>(form, "GridCots");
  const struct {
    const char* name;
    std::uint16_t day;
    int row;
  } cases[] = {{"a day in the file", 36530, 3}, {"a day between two", 36528, 2}, {"after the last", 36600, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    control<platform::DateEdit>(form, "EdDia")->setDate(dateOf(c.day));
    QTest::mouseClick(control<QToolButton>(form, "BDia"), Qt::LeftButton);
    EXPECT_EQ(grid->currentIndex().row() + 1, c.row);
  }
}

}  // namespace
}  // namespace lpforge
