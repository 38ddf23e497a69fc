/*
 * Drives the report window and its item dialog through real clicks and key presses. File and
 * message dialogs are answered from a script, the clipboard records what happens to it, and the
 * clock is fixed. Opening the item dialog blocks in its modal loop, so each test first schedules
 * through whenItemDialogOpens what to do inside it, and then clicks the button that opens it. The
 * tests cover pasting and opening pictures as items, editing, deleting and clearing, saving and
 * loading .RAE files with their unsaved-change questions, and PDF writing, whose output is
 * compared with writeReportPdf's.
 */
#include "apps/assetreport/form_asset_report.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>

#include "apps/assetreport/form_edit_item_asset_report.h"
#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_pdf.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/radio_group.h"
#include "tests/assetreport/report_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_dir.h"

namespace assetreport {
namespace {

using lptest::control;
using platform::Answer;

// The two pictures differ in size, so the size of the dialog's preview tells which one it shows.
const QImage kPasted = lptest::twoColourImage(40, 30, qRgb(255, 0, 0), qRgb(0, 0, 255), QImage::Format_ARGB32);
const QImage kOther = lptest::twoColourImage(20, 10, qRgb(0, 255, 0), qRgb(0, 0, 0), QImage::Format_ARGB32);

class FormAssetReportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The form reaches dialogs, clipboard and clock through these platform hooks, and TearDown
    // unsets them so no test's script carries into the next.
    platform::setDialogs(&dialogs);
    platform::setClipboard(&clipboard);
    platform::setClockSource([] { return platform::LocalDateTime{2026, 3, 9, 14, 5, 30}; });
  }
  void TearDown() override {
    platform::setDialogs(nullptr);
    platform::setClipboard(nullptr);
    platform::setClockSource({});
  }

  // Runs `act` on the item dialog once it is open; `act` must close it.
  static void whenItemDialogOpens(std::function<void(TFormEditItemAssetReport&)> act) {
    // A zero-delay timer fires only once control returns to an event loop. That loop is the
    // dialog's modal loop, started by the click that opens it, and the lambda then finds the
    // dialog as the active modal widget.
    QTimer::singleShot(0, [act = std::move(act)] {
      auto* dialog = qobject_cast<TFormEditItemAssetReport*>(QApplication::activeModalWidget());
      if (!dialog) {
        ADD_FAILURE() << "the item dialog did not open";
        return;
      }
      act(*dialog);
      // Rejecting a dialog left open ends its modal loop, so a failing `act` cannot hang the test.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the item dialog stayed open";
        dialog->reject();
      }
    });
  }

  static void type(TFormEditItemAssetReport& dialog, const char* name, const QString& text) {
    auto* edit = control<QLineEdit>(dialog, name);
    // Replacing the text through key events runs the edit's own input handling, so upper-casing
    // applies as it would for a user.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  // Pastes kPasted as a new item named `name`.
  void pasteItem(TFormAssetReport& form, const QString& name) {
    // The dialog's action captures `name` by reference. That is sound because the click below
    // returns only after the dialog has closed.
    clipboard.current = platform::toClipboardPicture(kPasted);
    whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
      type(dialog, "EdNomeAtivo", name);
      QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(form, "BColaGrafico"), Qt::LeftButton);
  }

  static QStringList listLines(const TFormAssetReport& form) {
    QStringList lines;
    auto* list = control<QListWidget>(form, "LBReportItems");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  platform::ScriptedDialogs dialogs;
  platform::RecordingClipboard clipboard;
  lptest::TempDir dir;
};

TEST_F(FormAssetReportTest, PastesAChartAsANewItemFilledInTheDialog) {
  TFormAssetReport form;
  clipboard.current = platform::toClipboardPicture(kPasted);
  whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
    // The preview shows the pasted picture before anything is typed.
    EXPECT_EQ(control<QLabel>(dialog, "Image1")->pixmap().size(), kPasted.size());
    type(dialog, "EdCodAtivo", "petr4");
    type(dialog, "EdNomeAtivo", "Petrobras pn");
    type(dialog, "EdSuporte", "abaixo de 30");
    type(dialog, "EdResistencia", "34,50 alvo");
    // The code field upper-cases as text is typed, not only when the item is stored.
    EXPECT_EQ(control<QLineEdit>(dialog, "EdCodAtivo")->text(), "PETR4");
    control<platform::RadioGroup>(dialog, "RGTendencia")->setItemIndex(2);
    control<QPlainTextEdit>(dialog, "MemoComentario")->setPlainText("abc");
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QPushButton>(form, "BColaGrafico"), Qt::LeftButton);

  ASSERT_EQ(form.report().Count(), 1u);
  const TItemAssetReport& item = form.report().Items(0);
  EXPECT_EQ(item.CodAtivo, "PETR4");
  EXPECT_EQ(item.NomeAtivo, "Petrobras pn");
  EXPECT_EQ(item.Suporte, "ABAIXO DE 30");
  EXPECT_EQ(item.Resistencia, "34,50 ALVO");
  EXPECT_EQ(item.Tendencia, 2);
  // The comment gains CR LF line ends, including one at its end.
  EXPECT_EQ(item.Comentario, "abc\r\n");
  EXPECT_EQ(item.Grafico, ReportPicture::fromImage(kPasted));
  EXPECT_EQ(listLines(form), QStringList({"Petrobras pn"}));
  // Pasting a picture asks nothing: neither a message nor a file dialog was used.
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(FormAssetReportTest, PictureChosenInTheDialogWinsOverThePastedOne) {
  TFormAssetReport form;
  clipboard.current = platform::toClipboardPicture(kPasted);
  whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
    // Changing the clipboard while the dialog is open and pasting inside the dialog replaces the
    // picture the item started with.
    clipboard.current = platform::toClipboardPicture(kOther);
    QTest::mouseClick(control<QPushButton>(dialog, "BColaBMP"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QPushButton>(form, "BColaGrafico"), Qt::LeftButton);
  ASSERT_EQ(form.report().Count(), 1u);
  EXPECT_EQ(form.report().Items(0).Grafico, ReportPicture::fromImage(kOther));
}

// A chart saved by another program becomes an item as a pasted one does.
TEST_F(FormAssetReportTest, OpensAPictureFileAsANewItem) {
  const QImage chart = lptest::twoColourImage(40, 30, qRgb(200, 0, 0), qRgb(0, 0, 200), QImage::Format_RGB32);
  const struct {
    const char* name;
    const char* format;
    bool exact;  // JPEG only comes back near its colours
  } cases[] = {{"grafico.png", "PNG", true}, {"grafico.BMP", "BMP", true}, {"grafico.jpg", "JPEG", false}};
  TFormAssetReport form;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each format is saved under its own name and queued as the open dialog's answer.
    ASSERT_TRUE(chart.save(QString::fromStdString((dir / c.name).string()), c.format));
    dialogs.fileNames = {(dir / c.name).string()};
    whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
      EXPECT_EQ(control<QLabel>(dialog, "Image1")->pixmap().size(), chart.size());
      type(dialog, "EdNomeAtivo", c.name);
      QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(form, "BAbreImagem"), Qt::LeftButton);
    ASSERT_EQ(listLines(form).back(), c.name);
    const ReportPicture& picture = form.report().Items(form.report().Count() - 1).Grafico;
    // Whatever the file's format, the item's picture is stored as BMP bytes.
    EXPECT_EQ(picture.bmp().substr(0, 2), "BM");
    const QImage back = picture.image();
    ASSERT_EQ(back.size(), chart.size());
    for (const QPoint p : {QPoint(2, 2), QPoint(37, 27), QPoint(5, 15)}) {
      const QColor want = chart.pixelColor(p), got = back.pixelColor(p);
      const int off = std::abs(want.red() - got.red()) + std::abs(want.blue() - got.blue());
      // Red and blue differences are summed at three points; PNG and BMP must match exactly, and
      // JPEG must come within 40.
      EXPECT_LE(off, c.exact ? 0 : 40) << p.x() << "," << p.y();
    }
  }
  EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();

  // Cancelled, or a file that holds no picture: no item.
  dir.write("texto.png", "não é imagem");
  // An empty answer is a cancelled dialog, and the text file fails to load as a picture. Neither
  // adds an item, and only the second shows a message, which names the file.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional((dir / "texto.png").string())}) {
    dialogs.fileNames = {answer};
    QTest::mouseClick(control<QPushButton>(form, "BAbreImagem"), Qt::LeftButton);
  }
  EXPECT_EQ(form.report().Count(), 3u);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find((dir / "texto.png").string()), std::string::npos) << dialogs.messages()[0];
}

TEST_F(FormAssetReportTest, PastingWithoutAPictureChangesNothing) {
  TFormAssetReport form;
  // With only text on the clipboard, the menu's paste action adds nothing and says why.
  clipboard.setText("texto");
  control<QAction>(form, "ColaGrafico1")->trigger();
  EXPECT_EQ(form.report().Count(), 0u);
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>({"Clipboard não contém bitmap"}));
}

TEST_F(FormAssetReportTest, EditsAnItemAndKeepsItsPictureUnlessOneIsChosen) {
  TFormAssetReport form;
  pasteItem(form, "Vale");
  control<QListWidget>(form, "LBReportItems")->setCurrentRow(0);

  whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
    EXPECT_EQ(control<QLineEdit>(dialog, "EdNomeAtivo")->text(), "Vale");
    type(dialog, "EdNomeAtivo", "Vale ON");
    control<QPlainTextEdit>(dialog, "MemoComentario")->setPlainText("linha 1\nlinha 2");
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
  });
  // Editing keeps the picture when none is chosen, and the list line follows the new name.
  QTest::mouseClick(control<QPushButton>(form, "BEditaItem"), Qt::LeftButton);
  EXPECT_EQ(form.report().Items(0).NomeAtivo, "Vale ON");
  EXPECT_EQ(form.report().Items(0).Comentario, "linha 1\r\nlinha 2\r\n");
  EXPECT_EQ(form.report().Items(0).Grafico, ReportPicture::fromImage(kPasted));
  EXPECT_EQ(listLines(form), QStringList({"Vale ON"}));

  // A BMP opened in the dialog replaces the picture.
  const QImage opened = lptest::twoColourImage(12, 8, qRgb(9, 9, 9), qRgb(200, 200, 200));
  ASSERT_TRUE(opened.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString((dir / "novo.bmp").string())));
  dialogs.fileNames.push_back((dir / "novo.bmp").string());
  whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
    // The dialog shows the stored comment with plain line feeds, and storing it again gives the
    // same CR LF text.
    EXPECT_EQ(control<QPlainTextEdit>(dialog, "MemoComentario")->toPlainText(), "linha 1\nlinha 2");
    // BOpenBMP takes the next queued file name, and the dialog it opened offered only BMP files.
    QTest::mouseClick(control<QPushButton>(dialog, "BOpenBMP"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QPushButton>(form, "BEditaItem"), Qt::LeftButton);
  EXPECT_EQ(form.report().Items(0).Grafico.image().convertToFormat(QImage::Format_RGB32),
            opened.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(form.report().Items(0).Comentario, "linha 1\r\nlinha 2\r\n");
  ASSERT_FALSE(dialogs.calls.empty());
  EXPECT_EQ(dialogs.calls.back().request.filter, "Bitmaps (*.bmp)|*.bmp");
}

TEST_F(FormAssetReportTest, TheDialogRefusesTypedTextOutsideTheCodePageButKeepsTextAsRead) {
  TFormAssetReport form;
  // A name no Windows-1252 writer could have given, as a file may hold it.
  TAssetReportDB report = lptest::sampleReport(1);
  // Bytes read from a file go into the report as they are.
  report.Items(0).NomeAtivo = "\xE4\xB8\xAD";
  saveReport(dir / "r.RAE", report);
  dialogs.fileNames.push_back((dir / "r.RAE").string());
  control<QAction>(form, "CarregaRAE")->trigger();
  control<QListWidget>(form, "LBReportItems")->setCurrentRow(0);

  whenItemDialogOpens([&](TFormEditItemAssetReport& dialog) {
    // The euro sign is in Windows-1252, so the refusal names the next character, U+4E2E, the first
    // one the code page lacks. The dialog stays open after that OK.
    control<QLineEdit>(dialog, "EdCodAtivo")->setText(QString::fromUtf8("X\u20AC\u4E2E"));
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    type(dialog, "EdCodAtivo", "ok");
    control<platform::RadioGroup>(dialog, "RGTendencia")->setItemIndex(3);
    QTest::mouseClick(control<QPushButton>(dialog, "BOK"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QPushButton>(form, "BEditaItem"), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find("Código do ativo: o caractere \"\u4E2E\""), std::string::npos)
      << dialogs.messages()[0];
  EXPECT_EQ(form.report().Items(0).CodAtivo, "OK");
  // The name field was not retyped, so its bytes come back as they were loaded.
  EXPECT_EQ(form.report().Items(0).NomeAtivo, "\xE4\xB8\xAD");
  EXPECT_EQ(form.report().Items(0).Tendencia, 3);
}

TEST_F(FormAssetReportTest, DeletesAndClearsAfterAsking) {
  TFormAssetReport form;
  pasteItem(form, "A");
  pasteItem(form, "B");
  auto* list = control<QListWidget>(form, "LBReportItems");
  list->setCurrentRow(0);
  // Answers are used in order. No to the first deletion keeps A, Yes to the second deletes it, and
  // B moves to the first row.
  dialogs.answers = {Answer::No, Answer::Yes};
  QTest::mouseClick(control<QPushButton>(form, "BExcluiItem"), Qt::LeftButton);
  EXPECT_EQ(listLines(form), QStringList({"A", "B"}));
  QTest::mouseClick(control<QPushButton>(form, "BExcluiItem"), Qt::LeftButton);
  EXPECT_EQ(listLines(form), QStringList({"B"}));
  EXPECT_EQ(form.report().Items(0).NomeAtivo, "B");

  dialogs.answers = {Answer::Yes};
  // Clearing asks too, and the recorded messages hold each question's text.
  control<QAction>(form, "NovoRelatorio1")->trigger();
  EXPECT_EQ(form.report().Count(), 0u);
  EXPECT_EQ(listLines(form), QStringList());
  EXPECT_EQ(dialogs.messages(),
            std::vector<std::string>({"Excluir gráfico A ?", "Excluir gráfico A ?", "Zerar relatório ?"}));
}

TEST_F(FormAssetReportTest, SavesAndLoadsThroughTheFileDialogs) {
  const auto file = dir / "relatorio.RAE";
  {
    TFormAssetReport form;
    pasteItem(form, "A");
    pasteItem(form, "B");
    dialogs.fileNames.push_back(file.string());
    control<QAction>(form, "SalvaRAE")->trigger();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(dialogs.calls.back().request.filter, "Relatório de Ativos Quorvel|*.RAE");
    EXPECT_EQ(dialogs.calls.back().request.defaultExtension, "RAE");
  }
  TFormAssetReport form;
  pasteItem(form, "antigo");
  // The form holds an unsaved item, so loading asks first, and No loads without saving it.
  dialogs.answers = {Answer::No};
  dialogs.fileNames.push_back(file.string());
  control<QAction>(form, "CarregaRAE")->trigger();
  EXPECT_EQ(listLines(form), QStringList({"A", "B"}));
  TAssetReportDB onDisk;
  loadReport(file, onDisk);
  EXPECT_EQ(form.report(), onDisk);

  // A damaged file leaves the report as it was.
  const auto damaged = dir.write("ruim.RAE", encodeReport(lptest::sampleReport(2)).substr(0, 40));
  dialogs.fileNames.push_back(damaged.string());
  control<QAction>(form, "CarregaRAE")->trigger();
  EXPECT_EQ(form.report(), onDisk);
  ASSERT_FALSE(dialogs.messages().empty());
  // The error names the file, and the loaded report stays as it was.
  EXPECT_NE(dialogs.messages().back().find(damaged.string()), std::string::npos);
}

TEST_F(FormAssetReportTest, WritesThePdfWithItsStatusTexts) {
  TFormAssetReport form;
  // The window shows one status per page before the write, five pages for these five items.
  for (const char* name : {"A", "B", "C", "D", "E"}) pasteItem(form, name);
  QStringList statuses;
  QObject::connect(control<QStatusBar>(form, "StatusBar1"), &QStatusBar::messageChanged,
                   [&](const QString& text) { statuses << text; });
  const auto pdf = dir / "r.pdf";
  dialogs.fileNames.push_back(pdf.string());
  QTest::mouseClick(control<QPushButton>(form, "BSalvaReport"), Qt::LeftButton);
  EXPECT_EQ(statuses, QStringList({"criando pagina 1", "criando pagina 2", "criando pagina 3", "criando pagina 4",
                                   "criando pagina 5", "gravando documento..", "Terminado.."}));
  const platform::FileDialogRequest& request = dialogs.calls.back().request;
  // With no report file name yet, the PDF dialog proposes "Relatório.pdf", the same title
  // writeReportPdf gets below.
  EXPECT_EQ(request.fileName, "Relatório.pdf");
  EXPECT_EQ(request.filter, "Arquivo PDF |*.pdf");
  EXPECT_EQ(request.defaultExtension, "PDF");

  writeReportPdf(form.report(), dir / "direct.pdf", "Relatório");
  EXPECT_EQ(lptest::TempDir::read(pdf), lptest::TempDir::read(dir / "direct.pdf"));
}

TEST_F(FormAssetReportTest, ThePdfTakesTheReportsNameAndReplacesAFileOnlyWhenTold) {
  TFormAssetReport form;
  pasteItem(form, "A");
  dialogs.fileNames.push_back((dir / "semana.RAE").string());
  // Saving as semana.RAE gives the report its name and folder, which the PDF dialog then proposes.
  control<QAction>(form, "SalvaRAE")->trigger();
  const auto pdf = dir.write("semana.pdf", "antigo");
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "replace" : "keep");
    dialogs.calls.clear();
    dialogs.answers = {answer};
    dialogs.fileNames.push_back(pdf.string());
    control<QAction>(form, "CreatePDF1")->trigger();
    ASSERT_EQ(dialogs.calls.size(), 2u);
    const platform::FileDialogRequest& request = dialogs.calls[0].request;
    EXPECT_EQ(request.directory, dir.path().string());
    EXPECT_EQ(request.fileName, "semana.pdf");
    EXPECT_FALSE(request.confirmOverwrite);  // asked below instead
    // The form asks its own question about an existing file: No keeps its old text, and Yes writes
    // the PDF over it.
    EXPECT_EQ(dialogs.calls[1].text, "O arquivo " + pdf.string() + " já existe. Substituir ?");
    EXPECT_EQ(lptest::TempDir::read(pdf) == "antigo", answer == Answer::No);
  }
  writeReportPdf(form.report(), dir / "direct.pdf", "semana");
  EXPECT_EQ(lptest::TempDir::read(pdf), lptest::TempDir::read(dir / "direct.pdf"));
}

TEST_F(FormAssetReportTest, LoadingAnotherReportAsksFirstWhenThisOneIsNotSaved) {
  const auto other = dir / "outro.RAE";
  saveReport(other, lptest::sampleReport(2));
  const auto file = dir / "novo.RAE";
  const struct {
    const char* name;
    Answer answer;
    std::deque<std::optional<std::string>> fileNames;  // the save dialog's, then the open dialog's
    bool saved;
    bool loads;
  } cases[] = {
      {"cancel", Answer::Cancel, {other.string()}, false, false},
      {"do not save", Answer::No, {other.string()}, false, true},
      {"save", Answer::Yes, {file.string(), other.string()}, true, true},
      {"save dialog cancelled", Answer::Yes, {std::nullopt, other.string()}, false, false},
  };
  // Cancel loads nothing, and No loads without saving. Yes opens the save dialog and then the open
  // dialog. A cancelled save dialog stops the load as well, and no file is written.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    TFormAssetReport form;
    pasteItem(form, "novo");
    dialogs.calls.clear();
    dialogs.answers = {c.answer};
    dialogs.fileNames = c.fileNames;
    control<QAction>(form, "CarregaRAE")->trigger();
    // The unsaved-changes question is the first dialog call in every case.
    EXPECT_EQ(dialogs.calls.front().text, "O relatório tem alterações não salvas. Salvar antes de carregar outro ?");
    EXPECT_EQ(form.report().Count(), c.loads ? 2u : 1u);
    EXPECT_EQ(std::filesystem::exists(file), c.saved);
    if (c.loads) {
      // A report as loaded goes without a question: only the open dialog.
      dialogs.calls.clear();
      dialogs.fileNames = {other.string()};
      control<QAction>(form, "CarregaRAE")->trigger();
      EXPECT_EQ(dialogs.calls.size(), 1u);
    }
  }
}

TEST_F(FormAssetReportTest, AnEmptyReportGetsAMessageAndNoFile) {
  TFormAssetReport form;
  control<QAction>(form, "CreatePDF1")->trigger();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // An empty report gets only a message, before any file dialog.
  EXPECT_EQ(dialogs.calls[0].what, "message");
  EXPECT_NE(dialogs.calls[0].text.find("não tem itens"), std::string::npos);
}

TEST_F(FormAssetReportTest, ClosingWithChangesNotSavedAsks) {
  const struct {
    const char* name;
    bool change;
    std::deque<Answer> answers;
    bool saveName;
    bool closes;
    bool saved;
  } cases[] = {
      {"nothing changed", false, {}, false, true, false},
      {"cancel", true, {Answer::Cancel}, false, false, false},
      {"do not save", true, {Answer::No}, false, true, false},
      {"save", true, {Answer::Yes}, true, true, true},
      {"save dialog cancelled", true, {Answer::Yes}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / "fechado.RAE";
    std::filesystem::remove(file);
    TFormAssetReport form;
    form.show();
    if (c.change) pasteItem(form, "A");
    dialogs.calls.clear();
    dialogs.answers = c.answers;
    dialogs.fileNames.clear();
    if (c.saveName) dialogs.fileNames.push_back(file.string());
    // close() returns whether the form closed. It stays open after Cancel, and also when the save
    // dialog gets no queued file name, which writes nothing. It asks nothing when nothing changed.
    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(std::filesystem::exists(file), c.saved);
    EXPECT_EQ(dialogs.calls.empty(), !c.change);
  }
}

}  // namespace
}  // namespace assetreport
