/*
 * Drives the main capture window with Qt events. The capture button hides the window and opens a
 * TFormTransparente selection window over the picture from the fixture's screen source, and a drag
 * ends it and puts the rectangle on the clipboard. The save button asks the scripted dialogs for a
 * file name. For each test the fixture installs a recording clipboard and scripted dialogs as the
 * platform's globals, so nothing reaches a real clipboard or a real dialog.
 */
#include "apps/screengrab/form_screengrab.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include "apps/screengrab/form_transparente.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/widgets/qt_clipboard.h"
#include "tests/screengrab/pictures.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_dir.h"

namespace {

using lptest::control;
using screengrab::TFormScreengrab;
using screengrab::TFormTransparente;

class FormScreengrabTest : public testing::Test {
 protected:
  // SetUp runs after the members are built, so the globals point at this fixture's objects;
  // TearDown sets them back to null before those objects are destroyed.
  void SetUp() override {
    platform::setClipboard(&clipboard);
    platform::setDialogs(&dialogs);
  }
  void TearDown() override {
    platform::setClipboard(nullptr);
    platform::setDialogs(nullptr);
  }

  // Starts a capture and waits for the selection window over the frozen screen.
  TFormTransparente* startCapture() {
    form.show();
    QTest::mouseClick(control<QToolButton>(form, "BIniciaCaptura"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    TFormTransparente* selection = form.selectionWindow();
    // qWaitFor keeps the event loop running until the selection window shows or time runs out. The
    // failure is recorded without stopping, so the caller still gets the pointer.
    if (!QTest::qWaitFor([&] { return selection->isVisible(); })) ADD_FAILURE() << "no selection window";
    return selection;
  }

  void drag(TFormTransparente* selection, QPoint from, QPoint to) {
    QTest::mousePress(selection, Qt::LeftButton, Qt::NoModifier, from);
    // The midway move sends a motion event with the button held between press and release, as a
    // real drag would.
    QTest::mouseMove(selection, (from + to) / 2);
    QTest::mouseMove(selection, to);
    QTest::mouseRelease(selection, Qt::LeftButton, Qt::NoModifier, to);
  }

  // screen is declared before form, so it is built first and destroyed last, outliving the source
  // lambda that returns it.
  const QImage screen = lptest::patternPicture(400, 300, 90);
  platform::RecordingClipboard clipboard;
  platform::ScriptedDialogs dialogs;
  TFormScreengrab form{[this] { return screen; }};
};

// All three drags span the corners (20,30) and (140,70). Each must leave the same 120x40 piece of
// the screen on the clipboard and bring the main window back.
TEST_F(FormScreengrabTest, ADragPutsTheRectangleOnTheClipboardWhicheverWayItGoes) {
  const struct {
    const char* name;
    QPoint from, to;
  } cases[] = {
      {"down and right", {20, 30}, {140, 70}},
      {"up and left", {140, 70}, {20, 30}},
      {"up and right", {20, 70}, {140, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormTransparente* selection = startCapture();
    drag(selection, c.from, c.to);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(clipboard.current);
    EXPECT_EQ(lptest::differingPixels(platform::toQImage(*clipboard.current), screen.copy(20, 30, 120, 40)), 0);
  }
}

TEST_F(FormScreengrabTest, TheSizeLabelFollowsThePointer) {
  TFormTransparente* selection = startCapture();
  QTest::mousePress(selection, Qt::LeftButton, Qt::NoModifier, {20, 70});
  QTest::mouseMove(selection, {140, 30});
  auto* label = control<QLabel>(*selection, "sizeLabel");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), "w=120 h=-40");
  // The label sits at the pointer plus (3,3), so (140,30) gives (143,33); h is negative because
  // the drag went up.
  EXPECT_EQ(label->pos(), QPoint(143, 33));
  QTest::mouseRelease(selection, Qt::LeftButton, Qt::NoModifier, {140, 30});
  EXPECT_FALSE(label->isVisible());
}

// Every way out of the selection window ends the capture; none of these takes a picture.
TEST_F(FormScreengrabTest, AClickOrEscKeepsWhatTheClipboardHeld) {
  // The clipboard is reset to one known picture before each way out, so any capture would show as
  // a change or as a recorded picture. The line is a drag of zero width, which makes an empty
  // selection.
  const platform::ClipboardPicture before = platform::toClipboardPicture(lptest::solidPicture(3, 3, qRgb(1, 2, 3)));
  for (const char* how : {"click", "Esc", "line", "release without a press"}) {
    SCOPED_TRACE(how);
    clipboard.current = before;
    TFormTransparente* selection = startCapture();
    if (std::string(how) == "click")
      QTest::mouseClick(selection, Qt::LeftButton, Qt::NoModifier, {50, 50});
    else if (std::string(how) == "release without a press")
      QTest::mouseRelease(selection, Qt::LeftButton, Qt::NoModifier, {50, 50});
    else if (std::string(how) == "line")
      drag(selection, {50, 50}, {50, 90});
    else
      QTest::keyClick(selection, Qt::Key_Escape);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(clipboard.current, before);
    EXPECT_TRUE(clipboard.pictures.empty());
  }
}

TEST_F(FormScreengrabTest, SavesTheClipboardsPictureByTheNamesFormat) {
  lptest::TempDir dir;
  const QImage picture = lptest::patternPicture(60, 40, 12);
  clipboard.current = platform::toClipboardPicture(picture);
  // The form takes up the picture placed on the recording clipboard before any save is tried.
  form.clipboardChanged();
  const struct {
    std::string name;
    const char* format;  // nullptr: refused
  } cases[] = {
      {"a.GIF", "GIF"},
      {"b.bmp", "BMP"},
      {"c.jpeg", "JPEG"},
      {"d.png", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.calls.clear();
    // Each save consumes one queued file name as the dialog's answer; calls is cleared first, so
    // front() is this save's request.
    dialogs.fileNames.push_back((dir / c.name).string());
    QTest::mouseClick(control<QToolButton>(form, "BSalvaBMP"), Qt::LeftButton);
    ASSERT_FALSE(dialogs.calls.empty());
    const auto& request = dialogs.calls.front().request;
    EXPECT_EQ(dialogs.calls.front().what, "save");
    EXPECT_EQ(request.caption, "Salvar Imagem como...");
    EXPECT_EQ(request.filter, "Formato GIF|*.gif|Formato Windows BMP|*.bmp|Formato JPEG|*.jpg");
    EXPECT_EQ(request.defaultExtension, "gif");
    // The first save has no earlier folder, so the starting directory is checked only from the
    // second save on.
    if (&c != &cases[0]) {
      EXPECT_EQ(request.directory, dir.path().string());  // where the last save went
    }
    EXPECT_FALSE(control<QProgressBar>(form, "ProgressBar1")->isVisible());
    if (!c.format) {
      EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Extensão de arquivo inválida. Só BMP, GIF ou JPG."});
      EXPECT_FALSE(std::filesystem::exists(dir / c.name));
      continue;
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(control<QLabel>(form, "LStatus")->text().toStdString(), "Gravado em " + (dir / c.name).string());
    QImage written;
    ASSERT_TRUE(written.load(QString::fromStdString((dir / c.name).string()), c.format));
    EXPECT_EQ(written.size(), picture.size());
  }
  // A new picture was not saved yet.
  form.clipboardChanged();
  EXPECT_EQ(control<QLabel>(form, "LStatus")->text(), "");
}

TEST_F(FormScreengrabTest, ClearingTheClipboardLeavesNothingToSave) {
  // Twice the window's width: shown at half size, as wide as the window and a
  // quarter as high, never stretched to the window's height.
  clipboard.current = platform::toClipboardPicture(lptest::solidPicture(400, 100, qRgb(255, 0, 0)));
  form.clipboardChanged();
  form.resize(200, 150);
  form.show();
  // The picture area starts just below Panel1. At half scale the 400x100 picture is 200x50, so row
  // top+40 is inside it and row top+60 is below it, and both rows must fall within the 150-pixel
  // height.
  const int top = control<QWidget>(form, "Panel1")->geometry().bottom() + 1;
  ASSERT_LT(top + 60, 150);
  const QPoint inside(100, top + 40);
  const QImage shown = form.grab().toImage();
  EXPECT_EQ(shown.pixel(inside), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(199, top + 40), qRgb(255, 0, 0));
  EXPECT_NE(shown.pixel(100, top + 60), qRgb(255, 0, 0));
  QTest::mouseClick(control<QToolButton>(form, "BLimpaCLipboard"), Qt::LeftButton);
  EXPECT_FALSE(clipboard.current);
  EXPECT_NE(form.grab().toImage().pixel(inside), qRgb(255, 0, 0));
  // With nothing on the clipboard, the save button only beeps: the single dialog call is a beep,
  // and no save request is made.
  QTest::mouseClick(control<QToolButton>(form, "BSalvaBMP"), Qt::LeftButton);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls.front().what, "beep");
}

TEST_F(FormScreengrabTest, AFailedSaveIsReportedNamingTheFile) {
  lptest::TempDir dir;
  clipboard.current = platform::toClipboardPicture(lptest::solidPicture(8, 8, qRgb(0, 0, 255)));
  // The folder does not exist, so the write fails, and the one message shown must contain the
  // whole path.
  const auto file = dir / "missing" / "shot.gif";
  dialogs.fileNames.push_back(file.string());
  QTest::mouseClick(control<QToolButton>(form, "BSalvaBMP"), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find(file.string()), std::string::npos) << dialogs.messages().front();
}

}  // namespace
