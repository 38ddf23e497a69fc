/*
 * Tests the Qt-backed dialogs, clipboard and desktop opener that installQtPlatform places behind
 * the global accessors; TearDown passes nullptr to each setter. Each test arms whenModal with a
 * callback that receives the next modal widget, inspects and answers it, and then makes the
 * blocking call whose result is checked. The file-dialog tests cover converting pipe-separated
 * filters to Qt name filters, appending a default extension, matching typed names in any letter
 * case, lower-casing new names and the overwrite question. listedNames reads what the dialog's own
 * list view shows once Qt has filled it.
 */
#include "platform/widgets/qt_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "platform/widgets/file_dialog_filter.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_desktop_opener.h"
#include "tests/support/temp_dir.h"
#include "tests/support/when_modal.h"

namespace platform {
namespace {

using lptest::whenModal;

class QtDialogsTest : public testing::Test {
 protected:
  void SetUp() override { installQtPlatform(*qApp); }
  void TearDown() override {
    setDialogs(nullptr);
    setClipboard(nullptr);
    setDesktopOpener(nullptr);
  }
};

TEST_F(QtDialogsTest, AsksWithPortugueseButtonsAndMapsTheAnswer) {
  // ASSERT, because every later call here relies on the Qt dialogs being installed.
  ASSERT_NE(dynamic_cast<QtDialogs*>(&dialogs()), nullptr);
  EXPECT_NE(dynamic_cast<QtClipboard*>(&clipboard()), nullptr);
  EXPECT_NE(dynamic_cast<QtDesktopOpener*>(&desktopOpener()), nullptr);
  QString yesText, title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool noIsDefault = false;
  // The box's texts, icon and default button are recorded while it is open; clicking No then ends
  // the modal loop so ask can return.
  whenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    yesText = box->button(QMessageBox::Yes)->text();
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
    box->button(QMessageBox::No)->click();
  });
  // The last argument is the default button, checked through noIsDefault. A Confirmation kind is
  // expected to show the Question icon.
  const Answer answer =
      dialogs().ask(MessageKind::Confirmation, "lpforge", "Apaga o registro?", {Answer::Yes, Answer::No}, Answer::No);
  EXPECT_EQ(answer, Answer::No);
  // The '&' that may mark a keyboard shortcut in the button text is stripped before comparing.
  EXPECT_EQ(yesText.remove('&'), "Sim");
  EXPECT_EQ(title, "lpforge");
  EXPECT_EQ(text, "Apaga o registro?");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_TRUE(noIsDefault);

  whenModal([&](QWidget* w) { icon = qobject_cast<QMessageBox*>(w)->icon(); });
  dialogs().showMessage(MessageKind::Error, "lpbulk", "Erro na abertura do arquivo /x.LP");
  // An Error message is expected to show the Critical icon.
  EXPECT_EQ(icon, QMessageBox::Critical);
}

// askText shows the given label and pre-fills the given text. Accepting returns the edited text,
// accents included; rejecting gives nullopt.
TEST_F(QtDialogsTest, TextQuestionStartsFromItsTextAndCancelGivesNothing) {
  QString label, shown;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    label = dialog->labelText();
    shown = dialog->textValue();
    dialog->setTextValue("WXYZ3 ação");
    dialog->accept();
  });
  EXPECT_EQ(dialogs().askText("Ativo", "Código:", "ABCD4"), "WXYZ3 ação");
  EXPECT_EQ(label, "Código:");
  EXPECT_EQ(shown, "ABCD4");

  whenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  EXPECT_EQ(dialogs().askText("Ativo", "Código:", "ABCD4"), std::nullopt);
}

// "name|pattern" pairs become "name (pattern)" and "*.*" becomes "*". A bare "relatorio" comes
// back in the chosen folder with ".txt" appended.
TEST_F(QtDialogsTest, SaveAppendsTheDefaultExtension) {
  lptest::TempDir dir;
  FileDialogRequest request;
  request.caption = "Salvar";
  request.directory = dir.path().string();
  request.filter = "Texto|*.txt|Todos|*.*";
  request.defaultExtension = "txt";
  QStringList filters;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    dialog->selectFile("relatorio");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs().saveFileName(request), (dir / "relatorio.txt").string());
  EXPECT_EQ(filters, (QStringList{"Texto (*.txt)", "Todos (*)"}));

  whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  // Rejecting gives nullopt for an open request too.
  EXPECT_EQ(dialogs().openFileName(request), std::nullopt);
}

TEST_F(QtDialogsTest, OpenManyReturnsEveryChosenFileOrNoneOnCancel) {
  lptest::TempDir dir;
  const auto a = dir.write("a.lp", "");
  const auto b = dir.write("b.lp", "");
  FileDialogRequest request;
  request.directory = dir.path().string();
  request.filter = "Série LP|*.lp|Todos|*.*";
  QStringList filters;
  QString folder;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    // Several files are chosen as a space-separated list of quoted names.
    dialog->selectFile(R"("a.lp" "b.lp")");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  std::vector<std::string> files = dialogs().openFileNames(request);
  // Sorted, because the order of the returned names is not part of what is checked.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{a.string(), b.string()}));
  EXPECT_EQ(filters, (QStringList{"Série LP (*.lp)", "Todos (*)"}));
  // The dialog opens in request.directory.
  EXPECT_EQ(folder.toStdString(), dir.path().string());

  whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_TRUE(dialogs().openFileNames(request).empty());
}

// The names the dialog lists in the folder it shows, once Qt has read it.
QStringList listedNames(QFileDialog* dialog) {
  auto* view = dialog->findChild<QListView*>("listView");
  if (!view) return {};
  QStringList names;
  if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 5000)) return {};
  for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
    names << view->model()->index(i, 0, view->rootIndex()).data().toString();
  names.sort();
  return names;
}

// The "*.LP" filter must list both abcd4.lp and WXYZ3.LP but not notas.txt. Typing "ABCD4.LP" must
// resolve to the lower-case file on disk.
TEST_F(QtDialogsTest, OpenFindsFilesInEitherLetterCase) {
  lptest::TempDir dir;
  const auto lower = dir.write("abcd4.lp", "");
  const auto upper = dir.write("WXYZ3.LP", "");
  dir.write("notas.txt", "");
  FileDialogRequest request;
  request.directory = dir.path().string();
  request.filter = "Série de Longo Prazo (*.LP)|*.LP";
  QStringList listed;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    listed = listedNames(dialog);
    // Typed as a user types it (selectFile leaves a focused name box alone).
    auto* typed = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(typed, nullptr);
    typed->setText("ABCD4.LP");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs().openFileName(request), lower.string());
  // The sort compares UTF-16 code units, so 'W' (0x57) comes before 'a' (0x61).
  EXPECT_EQ(listed, (QStringList{"WXYZ3.LP", "abcd4.lp"}));

  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    // Neither chosen name matches the files' case, yet each is expected to resolve to the file on
    // disk.
    dialog->selectFile(R"("Abcd4.Lp" "wxyz3.lp")");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  std::vector<std::string> files = dialogs().openFileNames(request);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{upper.string(), lower.string()}));
}

// For a new file the upper-case default extension gives "semanal.xls". For "diario", the existing
// DIARIO.XLS is found in any case, a question naming it is asked first, and its existing path is
// returned.
TEST_F(QtDialogsTest, SaveNamesNewFilesInLowerCaseAndReplacesAnExistingOneInAnyCase) {
  lptest::TempDir dir;
  const auto existing = dir.write("DIARIO.XLS", "");
  FileDialogRequest request;
  request.directory = dir.path().string();
  request.filter = "Arquivo de Excel (BIFF2)|*.XLS";
  request.defaultExtension = "XLS";
  whenModal([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile("semanal");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs().saveFileName(request), (dir / "semanal.xls").string());

  // Replacing asks first; the question is answered "Sim".
  QString question;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Armed inside the outer callback, so it catches the message box opened by the accept below
    // rather than the file dialog.
    whenModal([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(message, nullptr);
      question = message->text();
      message->button(QMessageBox::Yes)->click();
    });
    dialog->selectFile("diario");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs().saveFileName(request), existing.string());
  EXPECT_TRUE(question.contains("DIARIO.XLS")) << question.toStdString();
}

// The default extension is added before the existence check, so "dados" matches dados.LP. With
// confirmOverwrite set, a question names the file; without it, no question appears, and the
// existing path is returned either way.
TEST_F(QtDialogsTest, TheOverwriteQuestionSeesTheDefaultExtensionAndCanBeTurnedOff) {
  lptest::TempDir dir;
  const auto existing = dir.write("dados.LP", "");
  FileDialogRequest request;
  request.directory = dir.path().string();
  request.filter = "Arquivo de série LP|*.LP";
  request.defaultExtension = "LP";
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    request.confirmOverwrite = confirm;
    QString question;
    whenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      whenModal([&](QWidget* box) {
        // The cast is checked because the widget this callback receives may not be a message box.
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
          question = message->text();
          message->button(QMessageBox::Yes)->click();
        }
      });
      dialog->selectFile("dados");
      QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(dialogs().saveFileName(request), existing.string());
    EXPECT_EQ(question.contains("dados.LP"), confirm) << question.toStdString();
  }
}

// ';'-separated patterns become space-separated. A name already ending in its exact pattern list
// is not repeated, while a different list is appended. Empty text, or a name with no pattern,
// gives no filters.
TEST(FileDialogFilter, ConvertsPairsAndExtensions) {
  EXPECT_EQ(qtNameFilters("Imagens|*.bmp;*.gif|Todos|*.*"), (QStringList{"Imagens (*.bmp *.gif)", "Todos (*)"}));
  // A name that already shows its patterns keeps them once.
  EXPECT_EQ(qtNameFilters("Série de Longo Prazo (*.LP)|*.LP"), QStringList{"Série de Longo Prazo (*.LP)"});
  EXPECT_EQ(qtNameFilters("Séries (*.LP)|*.LP;*.SR"), QStringList{"Séries (*.LP) (*.LP *.SR)"});
  EXPECT_EQ(qtNameFilters(""), QStringList());
  EXPECT_EQ(qtNameFilters("Sem par"), QStringList());
  const struct {
    const char* name;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"/d/rel", "txt", "/d/rel.txt"},
      {"/d/rel", "XLS", "/d/rel.xls"},  // upper-case extensions of old filters name new files in lower case
      {"/d/rel.csv", "txt", "/d/rel.csv"},
      {"/d.x/rel", "txt", "/d.x/rel.txt"},  // a point in a folder name is no extension
      {"/d/rel", "", "/d/rel"},
      {"", "txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(withDefaultExtension(c.name, c.extension), c.expected);
  }
}

}  // namespace
}  // namespace platform
