/*
 * Drives the bulk-export window through its named controls the way a user would, with the clock
 * fixed at 15:30 on 7 January 2000 and the save and message dialogs scripted. Before each test,
 * two LP files are written into a temporary folder. The tests check the window's defaults and how
 * the code list is filled from the LP folder. They also check how long results and refused folders
 * are shown, and that an export writes the same bytes as the command line for the same inputs. The
 * last tests cover which choices the next window gets back and what a failed write leaves behind.
 */
#include "apps/lpbulk/form_lp_bulk_export.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sstream>

#include "apps/lpbulk/command_line.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/widgets/check_list_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/save_file_dialog.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "tests/lpbulk/string_output.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_dir.h"

namespace {

using lpbulk::TFormLPBulkExport;
using lptest::control;

// Friday 7 January 2000.
const QDate kToday(2000, 1, 7);

class FormLPBulkExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // Removes the program's key so that choices kept by an earlier test, such as the LP directory
    // and start date, don't reach this test's window.
    platform::deleteRegistryKey("Software\\Quorvel\\lpbulk");
    // A fixed clock makes the default end date kToday and the default start date one month
    // earlier, 7 December 1999, as NewWindow checks.
    platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 7, 15, 30}; });
    // Comes after the key is deleted, so the program starts from a registry holding none of its
    // own values.
    store::InicializaPrograma("lpbulk", store::LpDirectorySource::Registry);
    platform::setDialogs(&dialogs);
    // ABCD4 has four scattered days and WXYZ3 twenty consecutive ones, so an exported range can
    // hold gaps in one series and values in the other.
    lptest::writeLp(lps / "ABCD4.LP", lptest::LpContent(lptest::lpDays({36528, 36529, 36531, 36532})));
    lptest::writeLp(lps / "WXYZ3.LP", lptest::LpContent(lptest::lpDayRange(36520, 20)));
  }
  void TearDown() override {
    // Clears the injected write faults, the scripted dialogs and the fixed clock, so nothing
    // installed by this fixture outlives the test.
    platform::FileFaults::clear();
    platform::setDialogs(nullptr);
    platform::setClockSource({});
  }

  // Fills the window as a user would and clicks "Exporta", answering the save dialog with `output`.
  void exportThroughTheWindow(TFormLPBulkExport& form, const std::filesystem::path& output) {
    auto* dir = control<platform::DirectoryEdit>(form, "EdDirLPs");
    // Clears the edit first so the typed path replaces the default instead of being appended to
    // it.
    dir->lineEdit()->clear();
    QTest::keyClicks(dir->lineEdit(), QString::fromStdString(lps.path().string()));
    control<platform::DateEdit>(form, "EdDataIni")->setDate(QDate(2000, 1, 3));
    auto* memo = control<QPlainTextEdit>(form, "MemoAtivos");
    // Return is typed only once the memo has text, so the memo holds " abcd4 \nNADA3\n\nWXYZ3":
    // there is no leading blank line, the blank third line is kept, and the spaces and lower case
    // reach the export untouched.
    for (const char* line : {" abcd4 ", "NADA3", "", "WXYZ3"}) {
      if (!memo->toPlainText().isEmpty()) QTest::keyClick(memo, Qt::Key_Return);
      QTest::keyClicks(memo, line);
    }
    // The defaults tick MAX, MIN and FECH. Unticking index 1 (MIN) and ticking index 4
    // (VOL/CTABER) leaves MAX, FECH and VOL/CTABER, the columns the exported header must show.
    auto* items = control<platform::CheckListBox>(form, "CLBTipos");
    items->setChecked(1, false);
    items->setChecked(4, true);
    // Queues the answer for the one save dialog that the click opens.
    dialogs.fileNames.push_back(output.string());
    QTest::mouseClick(control<QPushButton>(form, "BExporta"), Qt::LeftButton);
  }

  platform::ScriptedDialogs dialogs;
  lptest::TempDir lps;
  lptest::TempDir work;
};

TEST_F(FormLPBulkExportTest, NewWindow) {
  // With no program LP directory, the edit falls back to a folder under the home directory. That
  // folder doesn't exist here, so the fill button stays off.
  store::DiretorioLP.clear();
  TFormLPBulkExport form;
  EXPECT_EQ(form.windowTitle(), "lpbulk");
  EXPECT_EQ(form.size(), QSize(298, 294));
  EXPECT_EQ(control<platform::DirectoryEdit>(form, "EdDirLPs")->text().toStdString(),
            (platform::homeDir() / "quorvel/LPs/").string());
  EXPECT_EQ(control<platform::DateEdit>(form, "EdDataFin")->date(), kToday);
  EXPECT_EQ(control<platform::DateEdit>(form, "EdDataIni")->date(), QDate(1999, 12, 7));
  EXPECT_FALSE(control<QPushButton>(form, "BFillCodes")->isEnabled());  // no such folder
  auto* items = control<platform::CheckListBox>(form, "CLBTipos");
  EXPECT_EQ(items->items(), QStringList({"MAX", "MIN", "FECH", "NNEG", "VOL/CTABER"}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(items->isChecked(i), i < 3) << i;
}

TEST_F(FormLPBulkExportTest, TheProgramsLpDirectoryComesBeforeTheMakersFolder) {
  store::DiretorioLP = lps.path().string() + "/";
  TFormLPBulkExport form;
  EXPECT_EQ(control<platform::DirectoryEdit>(form, "EdDirLPs")->text().toStdString(), store::DiretorioLP);
}

TEST_F(FormLPBulkExportTest, AnEmptyListIsOfferedTheDirectorysCodes) {
  // Only files ending in .LP, in any case, give codes. The .DAT file, the .bak copy and the folder
  // named antigos.lp are all left out, and the codes come back in upper case and alphabetical
  // order.
  lptest::writeLp(lps / "efgh3.lp", lptest::LpContent(lptest::lpDays({36528})));
  lps.write("FERIADOS.DAT", "");
  lps.write("ABCD4.LP.bak", "");
  std::filesystem::create_directory(lps / "antigos.lp");
  store::DiretorioLP = lps.path().string() + "/";
  TFormLPBulkExport form;
  auto* fill = control<QPushButton>(form, "BFillCodes");
  auto* memo = control<QPlainTextEdit>(form, "MemoAtivos");
  ASSERT_TRUE(fill->isEnabled());
  QTest::mouseClick(fill, Qt::LeftButton);
  EXPECT_EQ(memo->toPlainText(), "ABCD4\nEFGH3\nWXYZ3");
  EXPECT_FALSE(fill->isEnabled());  // the list is the user's now
  // A memo of only blanks counts as empty again, and a folder without LP files turns the button
  // off once more.
  memo->setPlainText("  \n");
  EXPECT_TRUE(fill->isEnabled());
  control<platform::DirectoryEdit>(form, "EdDirLPs")->setText(QString::fromStdString(work.path().string()));
  EXPECT_FALSE(fill->isEnabled());
}

TEST_F(FormLPBulkExportTest, ALongResultLineWrapsWholeInTheWindow) {
  TFormLPBulkExport form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  control<platform::DirectoryEdit>(form, "EdDirLPs")->setText(QString::fromStdString(work.path().string()));
  QStringList codes;
  // Forty codes, none with a file. The label names some of them and ends with "e mais 35.", the
  // count of the rest.
  for (int i = 0; i < 40; ++i) codes << QStringLiteral("NADA%1").arg(i);
  control<QPlainTextEdit>(form, "MemoAtivos")->setPlainText(codes.join('\n'));
  dialogs.fileNames.push_back((work / "tabela.txt").string());
  QTest::mouseClick(control<QPushButton>(form, "BExporta"), Qt::LeftButton);
  // Lets the layout react to the new label text before the label's geometry is read.
  QApplication::processEvents();

  auto* result = control<QLabel>(form, "LResultado");
  EXPECT_TRUE(result->text().endsWith("e mais 35.")) << result->text().toStdString();
  EXPECT_TRUE(result->wordWrap());
  // Tall enough for its wrapped lines, inside the window.
  EXPECT_GE(result->height(), result->heightForWidth(result->width()));
  EXPECT_GT(result->height(), result->fontMetrics().height());
  EXPECT_TRUE(form.rect().contains(result->geometry()));
  EXPECT_TRUE(control<platform::CheckListBox>(form, "CLBTipos")->isVisible());
  // The label grows inside the window: the check list stays shown and the window keeps its size.
  EXPECT_EQ(form.size(), QSize(298, 294));
}

// A folder that is not there would give a table of empty columns: nothing is
// asked or written, and the window names the folder.
TEST_F(FormLPBulkExportTest, AMissingLpFolderIsRefusedBeforeWriting) {
  work.write("arquivo", "");
  const struct {
    const char* name;
    std::string typed;
    std::string named;
    const char* problem;
  } cases[] = {
      {"missing", (work / "LPs").string(), (work / "LPs").string(), "não existe"},
      {"missing, with a slash", (work / "LPs/").string(), (work / "LPs").string(), "não existe"},
      {"a file", (work / "arquivo").string(), (work / "arquivo").string(), "não é uma pasta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts only its own dialogs, so the list is cleared before each one.
    dialogs.calls.clear();
    TFormLPBulkExport form;
    form.show();
    control<platform::DirectoryEdit>(form, "EdDirLPs")->setText(QString::fromStdString(c.typed));
    control<QPlainTextEdit>(form, "MemoAtivos")->setPlainText("ABCD4");
    dialogs.fileNames = {(work / "tabela.txt").string()};
    QTest::mouseClick(control<QPushButton>(form, "BExporta"), Qt::LeftButton);
    // The folder is named without the trailing slash that was typed. The single dialog is a
    // message, not a save, so the export stops before asking for a file name.
    const std::string expected = "A pasta de LPs " + c.named + " " + c.problem + ".";
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].what, "message");
    EXPECT_EQ(dialogs.calls[0].text, expected);
    EXPECT_EQ(control<QLabel>(form, "LResultado")->text().toStdString(), expected);
    EXPECT_FALSE(std::filesystem::exists(work / "tabela.txt"));
  }
}

// The window's file, byte for byte the command line's for the same inputs.
TEST_F(FormLPBulkExportTest, ExportWritesWhatTheCommandLineWrites) {
  TFormLPBulkExport form;
  form.show();
  const auto output = work / "janela.txt";
  exportThroughTheWindow(form, output);

  ASSERT_TRUE(std::filesystem::exists(output)) << testing::PrintToString(dialogs.messages());
  const std::string bytes = lptest::TempDir::read(output);
  // The header runs up to the first CRLF. NADA3 has no file yet still gets its three columns, in
  // the order of the code list.
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
            "Data\tABCD4.MAX\tABCD4.FECH\tABCD4.VOL/CTABER\tNADA3.MAX\tNADA3.FECH\tNADA3.VOL/CTABER"
            "\tWXYZ3.MAX\tWXYZ3.FECH\tWXYZ3.VOL/CTABER");

  const auto cli = work / "linha_de_comando.txt";
  // The same inputs as typed in the window: 3 to 7 January, the same codes with their spaces and
  // blank, and the fields in another order with VOL as a short name. Byte equality then means the
  // column order doesn't follow --fields.
  QStringList args = {"lpbulk",
                      "--from",
                      "03/01/2000",
                      "--to",
                      "07/01/2000",
                      "--dir",
                      QString::fromStdString(lps.path().string()),
                      "--fields",
                      "VOL,FECH,MAX",
                      "--output",
                      QString::fromStdString(cli.string()),
                      " abcd4 ",
                      "NADA3",
                      "",
                      "WXYZ3"};
  // With --output set, the table goes to the file, so the standard-output sink only has to exist.
  lptest::StringOutput unused;
  std::ostringstream messages;
  ASSERT_EQ(lpbulk::runCommandLine(args, unused, messages), 0) << messages.str();
  EXPECT_EQ(bytes, lptest::TempDir::read(cli));

  // One save dialog and no message: the missing NADA3 is reported only in the label.
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].what, "save");
  EXPECT_EQ(dialogs.calls[0].request.filter, "Arquivo de texto|*.txt");
  EXPECT_EQ(dialogs.calls[0].request.defaultExtension, "TXT");
  // The directory is stored with a slash appended to the one typed.
  EXPECT_EQ(store::LeTextoRegistro("DiretorioSeriesLP"), lps.path().string() + "/");
  const QString result = control<QLabel>(form, "LResultado")->text();
  // Five lines for the business days 3 to 7 January, and the code that had no file is named.
  EXPECT_TRUE(result.contains("5 linhas") && result.contains("NADA3")) << result.toStdString();
}

TEST_F(FormLPBulkExportTest, CancelledSaveDialogWritesNoFileButStoresTheDirectory) {
  TFormLPBulkExport form;
  auto* dir = control<platform::DirectoryEdit>(form, "EdDirLPs");
  dir->setText(QString::fromStdString(lps.path().string()));
  // No file name is queued, so the scripted save dialog is cancelled.
  QTest::mouseClick(control<QPushButton>(form, "BExporta"), Qt::LeftButton);
  EXPECT_EQ(dialogs.calls.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  // The directory is still stored, with its slash, even though no file was chosen.
  EXPECT_EQ(store::LeTextoRegistro("DiretorioSeriesLP"), lps.path().string() + "/");
}

TEST_F(FormLPBulkExportTest, KeptChoicesComeBackButNotTheEndDateNorTheChecks) {
  const auto output = work / "tabela.txt";
  {
    TFormLPBulkExport form;
    form.show();
    exportThroughTheWindow(form, output);
    // A later end date set before closing, to show that the end date isn't kept.
    control<platform::DateEdit>(form, "EdDataFin")->setDate(QDate(2000, 2, 1));
    form.close();
  }
  TFormLPBulkExport again;
  // The directory edit comes back as typed, without the slash added to the registry value.
  EXPECT_EQ(control<platform::DirectoryEdit>(again, "EdDirLPs")->text().toStdString(), lps.path().string());
  EXPECT_EQ(control<platform::DateEdit>(again, "EdDataIni")->date(), QDate(2000, 1, 3));
  EXPECT_EQ(control<platform::DateEdit>(again, "EdDataFin")->date(), kToday);
  // The memo comes back exactly as left, spaces and blank line included.
  EXPECT_EQ(control<QPlainTextEdit>(again, "MemoAtivos")->toPlainText(), " abcd4 \nNADA3\n\nWXYZ3");
  EXPECT_EQ(control<platform::SaveFileDialog>(again, "DlgSaveTXT")->fileName().toStdString(), output.string());
  auto* items = control<platform::CheckListBox>(again, "CLBTipos");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(items->isChecked(i), i < 3) << i;

  // The next save dialog opens on the last file.
  QTest::mouseClick(control<QPushButton>(again, "BExporta"), Qt::LeftButton);
  // With no queued answer, this save dialog is cancelled, but its request still shows where it
  // opened.
  ASSERT_FALSE(dialogs.calls.empty());
  EXPECT_EQ(dialogs.calls.back().request.directory, work.path().string());
  EXPECT_EQ(dialogs.calls.back().request.fileName, "tabela.txt");
}

TEST_F(FormLPBulkExportTest, FailedWriteShowsTheReasonAndKeepsTheOldFile) {
  const auto output = work.write("tabela.txt", "antigo");
  // Makes writes to tabela.txt fail, so the export can't complete the file.
  platform::FileFaults::failWritesAfter("tabela.txt", 0);
  TFormLPBulkExport form;
  form.show();
  exportThroughTheWindow(form, output);
  // The file that was already there keeps its old content.
  EXPECT_EQ(lptest::TempDir::read(output), "antigo");
  const auto messages = dialogs.messages();
  ASSERT_EQ(messages.size(), 1u);
  // One message, and it names the file that couldn't be written.
  EXPECT_PRED2(lptest::mentions, messages[0], output.string());
  EXPECT_TRUE(control<QLabel>(form, "LResultado")->text().contains("falhou"));
}

}  // namespace
