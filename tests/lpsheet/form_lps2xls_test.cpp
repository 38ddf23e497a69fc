/*
 * Drives the export wizard form through its named child controls. The tests cover page order per
 * output format, moving entries between the field lists, editing the series list, saving to each
 * format, taking series from the multi-series dialog, keeping choices between runs, and an
 * unattended run of the built program. The Wizard fixture first deletes the stored settings key
 * and routes every platform dialog and message to a scripted double. That double replays queued
 * file names and answers and records each call for later checks. AutomaticRun first closes a form
 * in this process so that it stores its choices, then starts the executable in a subprocess that
 * has no display.
 */
#include "apps/lpsheet/form_lps2xls.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "apps/lpsheet/auto_file_name.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/multiserie/dlg_multi_serie_lp.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/widgets/file_name_edit.h"
#include "platform/widgets/radio_group.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "tests/lpsheet/series_files.h"
#include "tests/support/find_control.h"
#include "tests/support/run_command.h"
#include "tests/support/workbook_reader.h"

namespace lpsheet {
namespace {

using lptest::control;
using lptest::jan2004;
using lptest::lpDay;

// Gathers every row's text in display order, so one expectation can compare a whole list with its
// order.
QStringList itemsOf(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

class Wizard : public lptest::SeriesFiles {
 protected:
  void SetUp() override {
    // A form restores its last choices from this key when it is built, so the key is cleared
    // before any form exists; otherwise a close in an earlier test would change the starting state
    // here.
    platform::deleteRegistryKey("Software\\Quorvel\\lpsheet");
    // TearDown resets this to nullptr, so no later code reaches a fixture member that has already
    // been destroyed.
    platform::setDialogs(&dialogs);
    // Two daily records, Friday 2 and Monday 5 January 2004; with "today" pinned to the 8th, the
    // exports below cover those dates.
    a = lp("abcd3.lp", {lpDay(jan2004(2), 12.5, 12.8, 12.3, 12.75, 900, 35), lpDay(jan2004(5), 1, 2, 0.5, 1.5, 3, 4)});
  }
  void TearDown() override {
    platform::setDialogs(nullptr);
    // DiretorioLP is a process-wide store setting that some tests change; putting back the value
    // captured at construction keeps later tests from inheriting it.
    store::DiretorioLP = keptDirectory;
  }

  // A real mouse click, so a disabled button receives nothing; that is how tests check that a
  // disabled button has no effect.
  static void click(const QWidget& form, const char* button) {
    QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
  }
  static QString page(const QWidget& form) {
    return control<QStackedWidget>(form, "Notebook")->currentWidget()->objectName();
  }
  // Chooses `files` together in one open dialog.
  void addSeries(TFormLPs2XLS& form, std::vector<std::string> files) {
    // Each click of BAddSeries takes the next queued list; an empty list stands for a cancelled
    // dialog.
    dialogs.fileNameLists.push_back(std::move(files));
    click(form, "BAddSeries");
  }

  platform::ScriptedDialogs dialogs;
  std::string a;
  const std::string keptDirectory = store::DiretorioLP;
};

// Format index 1 is the one exported through ExportMetastock, as the save test shows, and its path
// has no field page.
TEST_F(Wizard, MetastockSkipsTheFieldsPageBothWays) {
  for (const int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    TFormLPs2XLS form;
    control<platform::RadioGroup>(form, "RGFormato")->setItemIndex(format);
    EXPECT_EQ(page(form), "SelTipoArquivo");
    EXPECT_FALSE(control<QPushButton>(form, "BPrevious")->isEnabled());
    // Format 0 and format 2 each take three forward steps; format 1 takes two.
    const QStringList forward =
        format != 1 ? QStringList{"SelSeries", "SelFields", "Finish"} : QStringList{"SelSeries", "Finish"};
    for (const QString& expected : forward) {
      click(form, "BNext");
      EXPECT_EQ(page(form), expected);
      EXPECT_TRUE(control<QPushButton>(form, "BPrevious")->isEnabled());
    }
    EXPECT_FALSE(control<QPushButton>(form, "BNext")->isEnabled());
    // The forward list is reversed and its last entry dropped, since the form is already on
    // Finish; e.g. format 0 gives SelFields, SelSeries, then the start page appended below.
    QStringList back(forward.rbegin() + 1, forward.rend());
    back << "SelTipoArquivo";
    for (const QString& expected : back) {
      click(form, "BPrevious");
      EXPECT_EQ(page(form), expected);
      EXPECT_TRUE(control<QPushButton>(form, "BNext")->isEnabled());
    }
    EXPECT_FALSE(control<QPushButton>(form, "BPrevious")->isEnabled());
  }
}

TEST_F(Wizard, FieldListsMoveTheFocusedEntryOrAllToTheEnd) {
  TFormLPs2XLS form;
  auto* outside = control<QListWidget>(form, "LBFieldsFora");
  auto* inside = control<QListWidget>(form, "LBFieldsDentro");
  EXPECT_EQ(itemsOf(outside), QStringList({"Abertura", "Máximo", "Minimo", "Volume", "Negócios"}));
  EXPECT_EQ(itemsOf(inside), QStringList({"Fechamento"}));
  // With no current row, BAddField must move nothing, so the inside list keeps only its default
  // entry.
  outside->setCurrentRow(-1);
  click(form, "BAddField");
  EXPECT_EQ(inside->count(), 1);
  outside->setCurrentRow(3);
  click(form, "BAddField");
  EXPECT_EQ(itemsOf(inside), QStringList({"Fechamento", "Volume"}));
  inside->setCurrentRow(0);
  click(form, "BDelField");
  // An entry moved back is appended at the end of the other list, not returned to its first
  // position.
  EXPECT_EQ(itemsOf(outside), QStringList({"Abertura", "Máximo", "Minimo", "Negócios", "Fechamento"}));
  click(form, "BAddAllFields");
  // Add-all appends the outside entries in their current order after what is already inside, and
  // leaves the outside list empty.
  EXPECT_EQ(itemsOf(inside), QStringList({"Volume", "Abertura", "Máximo", "Minimo", "Negócios", "Fechamento"}));
  EXPECT_EQ(outside->count(), 0);
  click(form, "BDelAllFields");
  EXPECT_EQ(itemsOf(outside), QStringList({"Volume", "Abertura", "Máximo", "Minimo", "Negócios", "Fechamento"}));
}

TEST_F(Wizard, SeriesListTakesNewPathsOnlyAndDeleteRemovesTheSelection) {
  store::DiretorioLP = "/lps/";
  TFormLPs2XLS form;
  auto* list = control<QListWidget>(form, "LBSeries");
  addSeries(form, {"/lps/ABCD3.lp"});
  // The series dialog opens in the store's LP directory.
  EXPECT_EQ(dialogs.calls.back().request.directory, "/lps/");
  // The first is the same file as the one listed, to the original platform.
  addSeries(form, {"/lps/abcd3.LP", "/lps/b.lp", "/lps/c.lp"});
  addSeries(form, {});  // cancelled
  // The first call's spelling is kept and the case-variant path is not added again; the cancelled
  // call adds nothing.
  EXPECT_EQ(itemsOf(list), QStringList({"/lps/ABCD3.lp", "/lps/b.lp", "/lps/c.lp"}));
  EXPECT_EQ(control<QLabel>(form, "LNSeries")->text(), "3");
  EXPECT_EQ(dialogs.calls.back().what, "openMany");
  EXPECT_EQ(dialogs.calls.back().request.caption, "Selecione multiplas séries LP");

  // Row 1 becomes current and selected, and row 0 is added to the selection, so Delete removes
  // both rows and leaves only c.lp.
  list->setCurrentRow(1);
  list->item(0)->setSelected(true);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(itemsOf(list), QStringList({"/lps/c.lp"}));
  EXPECT_EQ(control<QLabel>(form, "LNSeries")->text(), "1");

  auto* indexedBox = control<QCheckBox>(form, "CBIndexadas");
  auto* indexerEdit = control<platform::FileNameEdit>(form, "EdIndexador");
  // The indexer path is editable only while CBIndexadas is checked; its browse button opens a
  // single-file dialog in the same LP directory.
  EXPECT_FALSE(indexerEdit->isEnabled());
  indexedBox->click();
  EXPECT_TRUE(indexerEdit->isEnabled());
  indexerEdit->browseButton()->click();
  EXPECT_EQ(dialogs.calls.back().what, "open");
  EXPECT_EQ(dialogs.calls.back().request.directory, "/lps/");
  indexedBox->click();
  EXPECT_FALSE(indexerEdit->isEnabled());
}

TEST_F(Wizard, SeriesNamedAtStartReplaceTheListOnTheSeriesPage) {
  const std::string b = lp("WXYZ4.LP", {lpDay(jan2004(2), 1, 1, 1, 1, 1, 1)});
  {
    TFormLPs2XLS form;
    addSeries(form, {"/lps/antiga.lp"});
    // An empty list leaves the form on its first page.
    form.openWithSeries({});
    EXPECT_EQ(page(form), "SelTipoArquivo");
    // A name in another letter case finds its file; the same file twice is listed once.
    form.openWithSeries({QString::fromStdString(a), QString::fromStdString((dir / "wxyz4.lp").string()),
                         QString::fromStdString((dir / "ABCD3.LP").string())});
    // The earlier entry antiga.lp is gone; the lowercase name resolves to the file's stored
    // spelling, and the ABCD3.LP variant of a is dropped as a repeat.
    EXPECT_EQ(itemsOf(control<QListWidget>(form, "LBSeries")),
              QStringList({QString::fromStdString(a), QString::fromStdString(b)}));
    EXPECT_EQ(control<QLabel>(form, "LNSeries")->text(), "2");
    // Naming series at start jumps to the series page, so BPrevious is live.
    EXPECT_EQ(page(form), "SelSeries");
    EXPECT_TRUE(control<QPushButton>(form, "BPrevious")->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty());
  }
  TFormLPs2XLS form;
  addSeries(form, {a});
  const QString missing = QString::fromStdString((dir / "nada.lp").string());
  // A missing file and a folder are both refused; the list keeps a, and one message joins the two
  // complaints with a newline.
  form.openWithSeries({missing, QString::fromStdString(dir.path().string())});
  EXPECT_EQ(itemsOf(control<QListWidget>(form, "LBSeries")), QStringList({QString::fromStdString(a)}));
  EXPECT_EQ(dialogs.messages(),
            std::vector<std::string>{"Arquivo de série " + missing.toStdString() + " inexistente\nArquivo de série " +
                                     dir.path().string() + " inexistente"});
}

TEST_F(Wizard, SavesEitherFormatAndReportsCancelAndErrors) {
  TFormLPs2XLS form;
  auto* status = control<QLabel>(form, "LStatusGravacao");
  // This is the status text before anything has been saved.
  EXPECT_EQ(status->text().toStdString(), "00/00/00");
  click(form, "BSalvaArquivo");
  // With no series the save stops at a message; no file dialog is used.
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Nenhuma série selecionada"});

  addSeries(form, {a});
  const auto xls = dir / "saida.xls";
  dialogs.fileNames.push_back(xls.string());
  click(form, "BSalvaArquivo");
  // One bar: Monday 5 to Thursday 8, and the two heading rows.
  EXPECT_EQ(status->text().toStdString(), "6 linhas gravadas");
  EXPECT_TRUE(std::filesystem::exists(xls));
  // Format index 0 writes the BIFF2 Excel file.
  EXPECT_EQ(dialogs.calls.back().request.filter, "Arquivo de Excel (BIFF2)|*.XLS");

  control<platform::RadioGroup>(form, "RGFormato")->setItemIndex(2);
  const auto xlsx = dir / "saida.xlsx";
  dialogs.fileNames.push_back(xlsx.string());
  click(form, "BSalvaArquivo");
  EXPECT_EQ(status->text().toStdString(), "6 linhas gravadas");
  EXPECT_EQ(dialogs.calls.back().request.filter, "Pasta de trabalho do Excel (XLSX)|*.xlsx");
  const auto [readStatus, cells] = lptest::readXlsx(xlsx);
  // A reader status of 77 skips the rest of the test instead of failing it; any other nonzero
  // status fails it, with the reader's output shown.
  if (readStatus == 77) GTEST_SKIP() << cells;
  ASSERT_EQ(readStatus, 0) << cells;
  // The dump must hold 5 January 2004 stored as a date cell with a day/month/year format.
  EXPECT_PRED2(lptest::mentions, cells, "2\t0\tdate\t2004-01-05\tdd/mm/yyyy\n");

  control<platform::RadioGroup>(form, "RGFormato")->setItemIndex(1);
  control<QSpinBox>(form, "EdNPeriodos")->setValue(5);
  // A queued nullopt is a cancelled save dialog, reported as an interrupted save.
  dialogs.fileNames.push_back(std::nullopt);
  click(form, "BSalvaArquivo");
  EXPECT_EQ(status->text().toStdString(), "Gravação interrompida");

  const auto txt = dir / "saida.txt";
  dialogs.fileNames.push_back(txt.string());
  click(form, "BSalvaArquivo");
  EXPECT_EQ(status->text().toStdString(), "Arquivo gravado");
  EXPECT_EQ(control<QProgressBar>(form, "Gauge1")->value(), 100);
  SheetExportRequest request;
  request.series = {a};
  request.bars = 5;
  // The file must match, byte for byte, what ExportMetastock gives for the same series, 5 bars and
  // '/' as the date separator.
  EXPECT_EQ(lptest::TempDir::read(txt), ExportMetastock(request, '/'));
  EXPECT_EQ(dialogs.calls.back().request.defaultExtension, "TXT");
}

TEST_F(Wizard, SelecSeriesTakesTheDialogsSeriesAndOptionsAndCloseThenAsks) {
  TFormLPs2XLS form;
  EXPECT_FALSE(control<QPushButton>(form, "BSelecSeries")->isHidden());
  auto* dialog = control<multiserie::TDlgMultiSerieLP>(form, "DlgMultiSerieLP");
  // The dialog runs during the click below, so filling it and pressing OK are queued on a
  // zero-delay timer that fires while that dialog is processing events.
  QTimer::singleShot(0, dialog, [&] {
    dialog->findChild<QListWidget*>("LBNomesSeries")->addItem(QString::fromStdString(a));
    dialog->findChild<QCheckBox*>("CBSemanal")->setChecked(true);
    dialog->findChild<QPushButton*>("BOk")->click();
  });
  control<QPushButton>(form, "BSelecSeries")->click();
  EXPECT_EQ(itemsOf(control<QListWidget>(form, "LBSeries")), QStringList({QString::fromStdString(a)}));
  // The form takes the dialog's default 200 periods; weekly becomes periodicity index 1, and the
  // dialog's default holiday removal checks CBTiraFeriados.
  EXPECT_EQ(control<QSpinBox>(form, "EdNPeriodos")->value(), 200);
  EXPECT_EQ(control<platform::RadioGroup>(form, "RGPeriodicidade")->itemIndex(), 1);
  EXPECT_TRUE(control<QCheckBox>(form, "CBTiraFeriados")->isChecked());
  EXPECT_FALSE(control<QCheckBox>(form, "CBIndexadas")->isChecked());
  EXPECT_FALSE(form.Saved);

  form.show();
  // Answers are used in order; No keeps the form open, and then Yes lets it close.
  dialogs.answers = {platform::Answer::No};
  EXPECT_FALSE(form.close());
  EXPECT_EQ(dialogs.messages().back(), "Deseja terminar sem salvar?");
  dialogs.answers = {platform::Answer::Yes};
  EXPECT_TRUE(form.close());
}

TEST_F(Wizard, ClosingKeepsTheChoicesForTheNextRun) {
  {
    TFormLPs2XLS form;
    form.show();
    addSeries(form, {a});
    control<platform::RadioGroup>(form, "RGFormato")->setItemIndex(1);
    control<platform::RadioGroup>(form, "RGPeriodicidade")->setItemIndex(1);
    control<QCheckBox>(form, "CBIndexadas")->setChecked(true);
    control<platform::FileNameEdit>(form, "EdIndexador")->setText("/lps/igpm.lp");
    control<QSpinBox>(form, "EdNPeriodos")->setValue(250);
    control<QListWidget>(form, "LBFieldsFora")->setCurrentRow(3);
    click(form, "BAddField");
    EXPECT_TRUE(form.close());  // nothing unsaved: no question
    EXPECT_TRUE(dialogs.messages().empty());
  }
  TFormLPs2XLS again;
  // The next form starts on the first page again, but every other choice below comes back.
  EXPECT_EQ(page(again), "SelTipoArquivo");
  EXPECT_EQ(itemsOf(control<QListWidget>(again, "LBSeries")), QStringList({QString::fromStdString(a)}));
  EXPECT_EQ(control<QLabel>(again, "LNSeries")->text(), "1");
  EXPECT_EQ(itemsOf(control<QListWidget>(again, "LBFieldsDentro")), QStringList({"Fechamento", "Volume"}));
  EXPECT_EQ(control<platform::RadioGroup>(again, "RGFormato")->itemIndex(), 1);
  EXPECT_EQ(control<platform::RadioGroup>(again, "RGPeriodicidade")->itemIndex(), 1);
  EXPECT_EQ(control<QSpinBox>(again, "EdNPeriodos")->value(), 250);
  EXPECT_EQ(control<platform::FileNameEdit>(again, "EdIndexador")->text(), "/lps/igpm.lp");
  // The indexer edit comes back enabled because the indexed box was also restored.
  EXPECT_TRUE(control<platform::FileNameEdit>(again, "EdIndexador")->isEnabled());
}

// The program itself, run unattended from a scheduler: no display, settings of an
// earlier run, the file in the current directory under today's name.
class AutomaticRun : public Wizard {
 protected:
  // The program runs from `folder` so that its output lands there. The display variables are
  // removed so that it must work with no display, and stderr is merged into the captured output.
  std::pair<int, std::string> runProgram(const std::filesystem::path& folder, const char* word) {
    return lptest::runCommand("cd '" + folder.string() +
                              "' && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '" LPSHEET_EXECUTABLE "' " +
                              word + " 2>&1");
  }
  // A form that closes without a question stores format 1, 3 bars and the given series; the
  // program run then repeats those choices.
  void prepare(const std::vector<std::string>& series) {
    TFormLPs2XLS form;
    addSeries(form, series);
    control<platform::RadioGroup>(form, "RGFormato")->setItemIndex(1);
    control<QSpinBox>(form, "EdNPeriodos")->setValue(3);
    ASSERT_TRUE(form.close());
  }
};

TEST_F(AutomaticRun, RepeatsTheLastExportIntoTodaysFileAndExitsZero) {
  prepare({a});
  // The pinned clock is dropped so that AutoFileName here computes the same date-based name as the
  // child process, which uses the real clock.
  platform::setClockSource({});  // the program runs on the machine's clock
  store::updateToday();
  const auto folder = dir / "cron";
  std::filesystem::create_directory(folder);
  const auto [status, output] = runProgram(folder, "Auto");
  EXPECT_EQ(status, 0) << output;
  SheetExportRequest request;
  request.series = {a};
  request.bars = 3;
  EXPECT_EQ(lptest::TempDir::read(folder / AutoFileName("txt")), ExportMetastock(request, '/'));
  EXPECT_PRED2(lptest::mentions, output, "Arquivo gravado em " + (folder / AutoFileName("txt")).string());
}

TEST_F(AutomaticRun, AnErrorGoesToStandardErrorWithAFailureStatus) {
  const auto missing = (dir / "sumiu.lp").string();
  prepare({missing});
  const auto folder = dir / "cron";
  std::filesystem::create_directory(folder);
  // The run word is accepted in this other spelling too.
  const auto [status, output] = runProgram(folder, "/AUTO");
  EXPECT_NE(status, 0);
  EXPECT_PRED2(lptest::mentions, output, "sumiu.lp");
  // A failed run leaves the folder empty, with no partial file.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace lpsheet
