/*
 * Tests the multi-series selection dialog in both program builds: its controls and defaults, the
 * folder and file browser, the twenty-series limit, the checks made on OK, saving and loading .MCH
 * list files, and the series definitions it hands out. The fixture fills a folder L with LP files
 * in mixed letter case, one non-LP file and two subfolders. It writes L to the profile as the LP
 * folder, so each dialog starts there. Scripted dialogs replay file choices and answers and record
 * message texts, kinds and beeps. The list file holds paths in fixed-width fields of kPathWidth
 * characters, so fixture paths are kept short.
 */
#include "apps/multiserie/dlg_multi_serie_lp.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "apps/multiserie/directory_list_box.h"
#include "apps/multiserie/file_list_box.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "store/process_values.h"
#include "store/store_error.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_dir.h"

namespace multiserie {
namespace {

using lptest::mentions;
using platform::Answer;

using lptest::control;

// A real mouse click, so disabled buttons such as BPegaIndexador ignore it.
void click(QWidget& dialog, const char* name) {
  QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

std::vector<std::string> texts(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

// A folder of LP files (short paths: the list file holds 40 characters), named
// as the browser's start in the profile, and scripted dialogs.
class MultiSerieDialog : public testing::Test {
 protected:
  MultiSerieDialog() {
    // The files hold placeholder bytes; the browser and the existence checks look only at names,
    // and I/IGPM.LP repeats a name in another folder.
    for (const char* name : {"PETR4.LP", "vale3.lp", "IGPM.Lp", "notas.txt", "Bolsa/ABEV3.LP", "I/IGPM.LP"})
      dir.write(std::string("L/") + name, "lp");
    std::string error;
    // The write error is ignored; the browser tests confirm the dialog starts in L.
    platform::writeProfileString(platform::Profile::Zode, "Diretorios", "LPs", lps.string(), error);
    platform::setDialogs(&script);
  }
  ~MultiSerieDialog() override {
    platform::setDialogs(nullptr);
    // The restore is needed because the list-loading test changes the LP directory.
    store::DiretorioLP = savedLpDirectory;
  }

  // Selects a file of the browser by its name.
  static void select(TDlgMultiSerieLP& dialog, const QString& name) {
    auto* files = control<QListWidget>(dialog, "LBLPs");
    const auto found = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    files->setCurrentItem(found.front());
  }

  static void add(TDlgMultiSerieLP& dialog, const QString& name) {
    select(dialog, name);
    click(dialog, "BPegaSerie");
  }

  // Counts the scripted beeps; the OK checks beep only when they also move the focus to a control.
  int beeps() const {
    return static_cast<int>(
        std::count_if(script.calls.begin(), script.calls.end(), [](const auto& c) { return c.what == "beep"; }));
  }

  lptest::TempDir dir;
  const std::filesystem::path lps = dir / "L";
  platform::ScriptedDialogs script;
  const std::string savedLpDirectory = store::DiretorioLP;
};

TEST_F(MultiSerieDialog, EachBuildHasItsControlsAndStartingState) {
  struct Case {
    const char* name;
    ProgramBuild build;
    bool divideBox;
    bool indexed;
  };
  for (const Case& c :
       {Case{"lpsheet", ProgramBuild::Lpsheet, true, false}, Case{"lpcharts", ProgramBuild::Lpcharts, false, true}}) {
    SCOPED_TRACE(c.name);
    TDlgMultiSerieLP dialog(c.build);
    EXPECT_EQ(dialog.windowTitle(), "Selecione série(s) para MultiGráfico");
    for (const char* name : {"DriveCB", "DirLPs", "LBLPs", "BPegaSerie", "BRemoveSerie", "BRemoveTodas",
                             "LBNomesSeries", "BPegaIndexador", "EdIndexador", "CBIndexada", "SpinNumPeriodos",
                             "CBSemanal", "CBPack", "BOpenMultichart", "BSaveMultichart", "BOk", "BitBtn2"})
      control<QWidget>(dialog, name);
    EXPECT_EQ(dialog.findChild<QCheckBox*>("CBUmDivididoPeloOutro") != nullptr, c.divideBox);
    EXPECT_EQ(control<QCheckBox>(dialog, "CBIndexada")->isChecked(), c.indexed);
    EXPECT_EQ(control<QWidget>(dialog, "EdIndexador")->isEnabled(), c.indexed);
    EXPECT_EQ(control<QWidget>(dialog, "BPegaIndexador")->isEnabled(), c.indexed);
    EXPECT_TRUE(control<QCheckBox>(dialog, "CBPack")->isChecked());
    const auto* periods = control<QSpinBox>(dialog, "SpinNumPeriodos");
    EXPECT_EQ(periods->value(), 200);
    EXPECT_EQ(periods->minimum(), 10);
    EXPECT_EQ(periods->maximum(), 1750);
    // The period spin runs from 10 to 1750 in steps of 100, starting at 200.
    EXPECT_EQ(periods->singleStep(), 100);
  }
}

TEST_F(MultiSerieDialog, BrowsesFromTheProfilesFolderListingLpFilesOfAnyCase) {
  TDlgMultiSerieLP dialog(ProgramBuild::Lpsheet);
  auto* folders = control<DirectoryListBox>(dialog, "DirLPs");
  auto* files = control<FileListBox>(dialog, "LBLPs");
  auto* places = control<QComboBox>(dialog, "DriveCB");
  EXPECT_EQ(folders->directory().toStdString(), lps.string());
  // Only .lp names, in any letter case, are listed; notas.txt and the subfolders are not.
  EXPECT_EQ(texts(files), (std::vector<std::string>{"IGPM.Lp", "PETR4.LP", "vale3.lp"}));
  EXPECT_EQ(places->currentData().toString(), "/");

  // Into a subfolder by activating its line, as a double click does.
  const auto exchangeFolder = folders->findItems("Bolsa", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(exchangeFolder.size(), 1);
  emit folders->itemActivated(exchangeFolder.front(), 0);
  // QTRY_COMPARE polls, because the folder change is checked only after events have been
  // processed.
  QTRY_COMPARE(folders->directory().toStdString(), (lps / "Bolsa").string());
  EXPECT_EQ(texts(files), std::vector<std::string>{"ABEV3.LP"});

  // A place moves the browser to its folder, and the place follows the folder.
  const int home = places->findData(QString::fromStdString(platform::homeDir().string()));
  ASSERT_GE(home, 0);
  places->setCurrentIndex(home);
  EXPECT_EQ(folders->directory().toStdString(), platform::homeDir().string());
  folders->setDirectory(QString::fromStdString(lps.string()));
  // Moving the browser back to L sets the place combo back to the root entry.
  EXPECT_EQ(places->currentData().toString(), "/");
}

TEST_F(MultiSerieDialog, StartsInTheMakersFolderUnderHomeOrElseInTheCurrentFolder) {
  const auto makers = platform::homeDir() / "quorvel" / "LPs";
  std::filesystem::create_directories(makers);
  std::string error;
  // A drive-letter path cannot be used here, so the dialog falls back to the folder created under
  // home above.
  platform::writeProfileString(platform::Profile::Zode, "Diretorios", "LPs", "C:\\Quorvel\\LPs", error);
  {
    TDlgMultiSerieLP dialog(ProgramBuild::Lpcharts);
    EXPECT_EQ(control<DirectoryListBox>(dialog, "DirLPs")->directory().toStdString(), makers.string());
  }
  platform::writeProfileString(platform::Profile::Zode, "Diretorios", "LPs", (dir / "sumiu").string(), error);
  TDlgMultiSerieLP dialog(ProgramBuild::Lpcharts);
  // When the profile folder does not exist, the dialog starts in the process's current folder, and
  // no message is shown.
  EXPECT_EQ(control<DirectoryListBox>(dialog, "DirLPs")->directory().toStdString(),
            std::filesystem::current_path().string());
  EXPECT_TRUE(script.calls.empty());
}

TEST_F(MultiSerieDialog, AddsRemovesAndStopsAtTwentySeries) {
  TDlgMultiSerieLP dialog(ProgramBuild::Lpsheet);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* chosen = control<QListWidget>(dialog, "LBNomesSeries");
  auto* files = control<QListWidget>(dialog, "LBLPs");

  click(dialog, "BPegaSerie");
  // The click reaches nothing, so there are only two messages, both from the empty add and the
  // empty remove.
  click(dialog, "BPegaIndexador");  // disabled while not indexed: no message
  click(dialog, "BRemoveSerie");
  EXPECT_EQ(script.messages(), (std::vector<std::string>{"Nenhuma série selecionada", "Nenhuma série selecionada"}));
  EXPECT_EQ(script.calls[0].kind, platform::MessageKind::Error);

  add(dialog, "PETR4.LP");
  // Adding the same file twice is allowed, and both entries are stored as full paths.
  add(dialog, "PETR4.LP");  // the same file twice is allowed
  const auto vale = files->findItems("vale3.lp", Qt::MatchExactly).front();
  // Through the window, so that the two clicks become a double click as a user's do.
  const QPoint at = files->viewport()->mapTo(&dialog, files->visualItemRect(vale).center());
  QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
  const std::string petr = (lps / "PETR4.LP").string();
  const std::string vale3 = (lps / "vale3.lp").string();
  EXPECT_EQ(texts(chosen), (std::vector<std::string>{petr, petr, vale3}));
  EXPECT_EQ(dialog.SeriesCount(), 3);

  chosen->setCurrentRow(1);
  click(dialog, "BRemoveSerie");
  EXPECT_EQ(texts(chosen), (std::vector<std::string>{petr, vale3}));

  script.calls.clear();
  // The list holds 2 series here, so 18 adds succeed and reach 20; the 19th is refused with the
  // one message.
  for (int i = 0; i < 19; ++i) add(dialog, "IGPM.Lp");
  EXPECT_EQ(dialog.SeriesCount(), 20);
  EXPECT_EQ(script.messages(), std::vector<std::string>{"Máximo de 20 séries por gráfico"});

  // The first remove-all is cancelled and keeps all 20; the second is confirmed and empties the
  // list.
  script.answers = {Answer::Cancel, Answer::Ok};
  click(dialog, "BRemoveTodas");
  EXPECT_EQ(dialog.SeriesCount(), 20);
  click(dialog, "BRemoveTodas");
  EXPECT_EQ(dialog.SeriesCount(), 0);
  EXPECT_EQ(script.calls.back().text, "Remover todas as séries da lista?");
  EXPECT_EQ(script.calls.back().kind, platform::MessageKind::Confirmation);
}

TEST_F(MultiSerieDialog, ClosingWithOkChecksTheListAndTheIndexer) {
  struct Case {
    const char* name;
    ProgramBuild build;
    std::function<void(TDlgMultiSerieLP&)> prepare;
    // An empty message means OK must accept and close the dialog without any message.
    std::string message;  // empty: the dialog closes with OK
    const char* focus;
  };
  const std::string missing = (lps / "vale3.lp").string();
  const Case cases[] = {
      {"empty list", ProgramBuild::Lpsheet, [](auto&) {}, "Nenhuma série selecionada", nullptr},
      {"second series gone", ProgramBuild::Lpsheet,
       [&](auto& d) {
         add(d, "PETR4.LP");
         add(d, "vale3.lp");
         // The file is deleted after it was added, so only the check made on OK can find it
         // missing.
         std::filesystem::remove(missing);
       },
       "Arquivo de série " + missing + " inexistente", "LBNomesSeries"},
      {"lpsheet, indexed without indexer", ProgramBuild::Lpsheet,
       [](auto& d) {
         add(d, "PETR4.LP");
         // The lpsheet build starts unindexed, so this click turns indexing on with an empty
         // indexer.
         click(d, "CBIndexada");
       },
       "Especifique um indexador ou marque não indexadas", "EdIndexador"},
      {"lpcharts, indexed without indexer", ProgramBuild::Lpcharts, [](auto& d) { add(d, "PETR4.LP"); },
       "Especifique um indexador ou retire a marca do checkbox", "EdIndexador"},
      {"indexer missing", ProgramBuild::Lpcharts,
       [&](auto& d) {
         add(d, "PETR4.LP");
         control<QLineEdit>(d, "EdIndexador")->setText(QString::fromStdString((lps / "IPCA.LP").string()));
       },
       "Arquivo de indexador " + (lps / "IPCA.LP").string() + " inexistente", "EdIndexador"},
      {"indexer named in another letter case", ProgramBuild::Lpcharts,
       [&](auto& d) {
         add(d, "PETR4.LP");
         control<QLineEdit>(d, "EdIndexador")->setText(QString::fromStdString((lps / "igpm.LP").string()));
       },
       "", nullptr},
      {"not indexed, indexer empty", ProgramBuild::Lpsheet, [](auto& d) { add(d, "vale3.lp"); }, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One case deletes vale3.lp, so it is rewritten before each case.
    dir.write("L/vale3.lp", "lp");
    script.calls.clear();
    TDlgMultiSerieLP dialog(c.build);
    dialog.show();
    // Waiting for the window to be active lets the focus check below see the control the dialog
    // moved focus to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    c.prepare(dialog);
    // Calls from preparing the case are dropped so only what OK produces is compared.
    script.calls.clear();
    click(dialog, "BOk");
    if (c.message.empty()) {
      EXPECT_TRUE(script.calls.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_FALSE(dialog.isVisible());
      continue;
    }
    EXPECT_EQ(script.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(script.calls.back().kind, platform::MessageKind::Information);
    // A beep comes only with the cases that move the focus.
    EXPECT_EQ(beeps(), c.focus ? 1 : 0);
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(dialog, c.focus));
    }
    EXPECT_TRUE(dialog.isVisible());

    // Cancel closes without a check.
    script.calls.clear();
    click(dialog, "BitBtn2");
    EXPECT_TRUE(script.calls.empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST_F(MultiSerieDialog, SavesAndLoadsTheWholeChoice) {
  const auto file = dir / "lista.MCH";
  TDlgMultiSerieLP dialog(ProgramBuild::Lpsheet);
  add(dialog, "PETR4.LP");
  add(dialog, "vale3.lp");
  click(dialog, "CBIndexada");
  control<QLineEdit>(dialog, "EdIndexador")->setText(QString::fromStdString((lps / "I" / "IGPM.LP").string()));
  control<QSpinBox>(dialog, "SpinNumPeriodos")->setValue(750);
  click(dialog, "CBSemanal");
  // CBPack starts checked, so this click turns holiday removal off; the divide box exists only in
  // the lpsheet build.
  click(dialog, "CBPack");
  click(dialog, "CBUmDivididoPeloOutro");

  // The first save dialog is cancelled and the second gets the file.
  script.fileNames = {std::nullopt, file.string()};
  click(dialog, "BSaveMultichart");  // cancelled: nothing written
  EXPECT_FALSE(std::filesystem::exists(file));
  click(dialog, "BSaveMultichart");
  MultichartList expected;
  expected.series = {(lps / "PETR4.LP").string(), (lps / "vale3.lp").string()};
  expected.indexer = (lps / "I" / "IGPM.LP").string();
  expected.periods = 750;
  expected.weekly = true;
  expected.indexed = true;
  expected.removeHolidays = false;
  expected.divideByIndexer = true;
  // The indexer is the longest path stored here; if it is wider than kPathWidth the list cannot
  // hold it.
  ASSERT_LE(expected.indexer.size(), kPathWidth) << "the test folder's path is too long for a list file";
  // The saved bytes must equal the encoder's output for the same choices and build.
  EXPECT_EQ(lptest::readBytes(file), encodeMultichartList(expected, ProgramBuild::Lpsheet));
  ASSERT_EQ(script.calls.size(), 2u);
  EXPECT_EQ(script.calls[1].what, "save");
  EXPECT_EQ(script.calls[1].request.filter, "Setagens Multichart|*.MCH");
  EXPECT_EQ(script.calls[1].request.defaultExtension, "MCH");
  // This dialog has neither loaded nor saved a list yet, so no name is offered.
  EXPECT_EQ(script.calls[1].request.fileName, "");

  // The last name is offered to both dialogs; loading puts it all back.
  TDlgMultiSerieLP fresh(ProgramBuild::Lpsheet);
  script.calls.clear();
  script.fileNames = {file.string()};
  click(fresh, "BOpenMultichart");
  EXPECT_EQ(script.calls.at(0).what, "open");
  EXPECT_EQ(script.calls.at(0).request.filter, "Setagens Multichart|*.MCH");
  EXPECT_EQ(texts(control<QListWidget>(fresh, "LBNomesSeries")), expected.series);
  EXPECT_EQ(control<QLineEdit>(fresh, "EdIndexador")->text().toStdString(), expected.indexer);
  EXPECT_TRUE(control<QLineEdit>(fresh, "EdIndexador")->isEnabled());
  EXPECT_TRUE(control<QCheckBox>(fresh, "CBIndexada")->isChecked());
  EXPECT_EQ(control<QSpinBox>(fresh, "SpinNumPeriodos")->value(), 750);
  EXPECT_TRUE(control<QCheckBox>(fresh, "CBSemanal")->isChecked());
  EXPECT_FALSE(control<QCheckBox>(fresh, "CBPack")->isChecked());
  EXPECT_TRUE(control<QCheckBox>(fresh, "CBUmDivididoPeloOutro")->isChecked());
  // The browser moves to L/I, the folder holding the loaded indexer, rather than to the series'
  // folder L.
  EXPECT_EQ(control<DirectoryListBox>(fresh, "DirLPs")->directory().toStdString(), (lps / "I").string());
  script.fileNames = {std::nullopt};
  click(fresh, "BSaveMultichart");
  // Even a cancelled save is offered the name of the file last loaded.
  EXPECT_EQ(script.calls.back().request.fileName, file.string());

  // Unchecking the box in the list disables the indexer controls again.
  expected.indexed = false;
  saveMultichartList(file, expected, ProgramBuild::Lpsheet);
  script.fileNames = {file.string()};
  click(fresh, "BOpenMultichart");
  EXPECT_FALSE(control<QLineEdit>(fresh, "EdIndexador")->isEnabled());
  EXPECT_FALSE(control<QWidget>(fresh, "BPegaIndexador")->isEnabled());
}

TEST_F(MultiSerieDialog, ListFileFailuresAreShownNamingTheFile) {
  TDlgMultiSerieLP dialog(ProgramBuild::Lpsheet);
  const auto missing = dir / "nada.MCH";
  // One hundred zero bytes are too short to be read as a list.
  const auto shortFile = dir.write("curto.MCH", std::string(100, '\0'));
  const auto refused = dir / "longa.MCH";
  script.fileNames = {missing.string(), shortFile.string()};
  click(dialog, "BOpenMultichart");
  click(dialog, "BOpenMultichart");

  // A path the list cannot hold is refused, never cut.
  dir.write("L/Bolsa/UM_NOME_BEM_COMPRIDO_DEMAIS.LP", "lp");
  control<DirectoryListBox>(dialog, "DirLPs")->setDirectory(QString::fromStdString((lps / "Bolsa").string()));
  add(dialog, "UM_NOME_BEM_COMPRIDO_DEMAIS.LP");
  const std::string longPath = (lps / "Bolsa" / "UM_NOME_BEM_COMPRIDO_DEMAIS.LP").string();
  script.fileNames = {refused.string()};
  click(dialog, "BSaveMultichart");

  const auto messages = script.messages();
  // There is one message per failure: the missing file, the short file and the over-long path.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_PRED2(mentions, messages[0], "Arquivo não encontrado");
  EXPECT_PRED2(mentions, messages[0], missing.string());
  EXPECT_PRED2(mentions, messages[1], shortFile.string());
  EXPECT_PRED2(mentions, messages[2], longPath);
  EXPECT_FALSE(std::filesystem::exists(refused));
  // The refused save leaves the long path in the list.
  EXPECT_EQ(dialog.SeriesCount(), 1);
}

TEST_F(MultiSerieDialog, WindowsPathsOfAListAreLookedUpInTheLpDirectory) {
  // DiretorioLP ends in a slash; each Windows path is reduced to its file name and looked up
  // there.
  store::DiretorioLP = lps.string() + "/";
  MultichartList old;
  old.series = {"C:\\QUORVEL\\LPS\\PETR4.LP"};
  old.indexer = "D:\\INDICES\\IGPM.LP";
  old.indexed = true;
  old.periods = 200;
  const auto file = dir / "antiga.MCH";
  saveMultichartList(file, old, ProgramBuild::Lpcharts);

  TDlgMultiSerieLP dialog(ProgramBuild::Lpcharts);
  script.fileNames = {file.string()};
  click(dialog, "BOpenMultichart");
  EXPECT_EQ(dialog.GetSeriesDef(0).Arquivo, (lps / "PETR4.LP").string());
  EXPECT_EQ(dialog.GetSeriesDef(0).ArquivoIndexador, (lps / "IGPM.LP").string());
  dialog.show();
  click(dialog, "BOk");  // IGPM.LP is found as IGPM.Lp
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MultiSerieDialog, SeriesDefinitionsFollowTheControls) {
  const std::string deep = "/" + std::string(90, 'p') + "/ABCD4.SA.LP";  // wider than any stored form
  MultichartList list;
  // "x" is a second entry whose text is replaced below.
  list.series = {(lps / "PETR4.LP").string(), "x"};
  list.indexer = (lps / "IGPM.Lp").string();
  list.periods = 300;
  list.weekly = true;
  list.indexed = true;
  list.divideByIndexer = true;
  const auto file = dir / "lista.MCH";
  saveMultichartList(file, list, ProgramBuild::Lpsheet);

  for (const ProgramBuild build : {ProgramBuild::Lpsheet, ProgramBuild::Lpcharts}) {
    SCOPED_TRACE(build == ProgramBuild::Lpsheet ? "lpsheet" : "lpcharts");
    TDlgMultiSerieLP dialog(build);
    script.fileNames = {file.string()};
    click(dialog, "BOpenMultichart");
    store::ParametrosDaSerie expected;
    expected.Arquivo = list.series[0];
    expected.ArquivoIndexador = list.indexer;
    expected.NumDias = 300;
    expected.Periodicidade = store::kWeekly;
    expected.UsaIndexador = true;
    expected.TiraFeriados = false;
    // Only the lpsheet build has the divide box, so only that build reports dividing by the
    // indexer.
    expected.DividePeloIndexador = build == ProgramBuild::Lpsheet;
    EXPECT_EQ(dialog.GetSeriesDef(0), expected);
    // The name is the file name up to its first dot, without the folder.
    EXPECT_EQ(dialog.GetSeriesName(0), "PETR4");
    // Index 2 is past the two loaded series, so the call throws.
    EXPECT_THROW(dialog.GetSeriesDef(2), store::EStoreError);

    auto* chosen = control<QListWidget>(dialog, "LBNomesSeries");
    chosen->item(1)->setText(QString::fromStdString(deep));
    // For ABCD4.SA.LP the name stops at the first dot and gives ABCD4.
    EXPECT_EQ(dialog.GetSeriesName(1), "ABCD4");
    // Whole in both builds: only the list file has a width.
    EXPECT_EQ(dialog.GetSeriesDef(1).Arquivo, deep);
  }
}

}  // namespace
}  // namespace multiserie
