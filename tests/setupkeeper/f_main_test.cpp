/*
 * Drives the setupkeeper main form through three start-up cases: settings that name the
 * installation folder, no settings key, and a terminal key without the folder value. SetUp
 * captures dialog messages, fixes the clock and writes a sample installation into `other`. Backups
 * are checked with readTree, so kinds, bytes, modes, times and link targets must all match.
 * TearDown undoes each hook, resets the registry and deletes both folders.
 */
#include "apps/setupkeeper/f_main.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/widgets/directory_edit.h"
#include "tests/setupkeeper/installation.h"
#include "tests/setupkeeper/settings.h"
#include "tests/setupkeeper/tree.h"
#include "tests/support/find_control.h"

namespace {

namespace fs = std::filesystem;
using lptest::control;

class FMainTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::setDialogs(&dialogs);
    // This fixed local time must agree with the digits at the end of `backup`, the folder the form
    // is expected to copy into.
    platform::setClockSource([] { return platform::LocalDateTime{2012, 12, 31, 10}; });
    lptest::writeInstallation(other);
  }
  void TearDown() override {
    platform::setDialogs(nullptr);
    platform::setClockSource({});
    // Leaves no key at all, the state ReportsAMissingKey relies on, since that test sets no
    // settings itself.
    lptest::setTerminalSettings(lptest::TerminalSettings::None);
    for (const auto& folder : {other, backup}) fs::remove_all(folder);
  }

  bool controlsShown(const setupkeeper::TfMain& form) {
    return control<QLabel>(form, "lbldir")->isVisible() &&
           control<platform::DirectoryEdit>(form, "edtdir")->isVisible() &&
           control<QPushButton>(form, "btnOk")->isVisible() && control<QPushButton>(form, "btnCancel")->isVisible();
  }

  const fs::path home = platform::homeDir();
  const fs::path other = home / "terminal";
  const fs::path backup = home / "Quorvel32BKP31122012";
  platform::ScriptedDialogs dialogs;

  // What the window says after a copy of `other`.
  std::string copied() const { return "Cópia feita: " + other.string() + "\ncopiada para " + (backup / "").string(); }
};

TEST_F(FMainTest, CopiesTheInstallationOnFirstShowAndEnds) {
  lptest::setTerminalSettings(lptest::dirini(other.string()));
  setupkeeper::TfMain form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Backup de arquivos");
  // qWaitFor spins the event loop until the form hides itself, which the automatic copy is
  // expected to do.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
  EXPECT_FALSE(controlsShown(form));
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{copied()});
  EXPECT_EQ(lptest::readTree(backup), lptest::readTree(other));
}

TEST_F(FMainTest, ReportsAMissingKeyAndEnds) {
  setupkeeper::TfMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages().front().find("Software\\Quorvel"), std::string::npos);
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(FMainTest, AsksForTheFolderWhenNothingIsFound) {
  lptest::setTerminalSettings(lptest::TerminalSettings::WithoutDirini);
  setupkeeper::TfMain form;
  // The choice between copying and prompting is made on show, not on construction.
  EXPECT_FALSE(controlsShown(form));
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controlsShown(form); }));
  auto* edit = control<platform::DirectoryEdit>(form, "edtdir");
  // Appending an empty component makes the expected text end with a separator.
  EXPECT_EQ(edit->text().toStdString(), (home / "quorvel32" / "").string());

  // A folder that is not there, then one that is; the window stays for more.
  const struct {
    fs::path typed;
    std::vector<std::string> messages;
    bool copied;
  } cases[] = {
      {home / "nada", {"Diretório não existe!"}, false},
      {other, {copied()}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.string());
    dialogs.calls.clear();
    // keyClicks appends to the text already there, so it is cleared first.
    edit->lineEdit()->clear();
    QTest::keyClicks(edit->lineEdit(), QString::fromStdString(c.typed.string()));
    QTest::mouseClick(control<QPushButton>(form, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), c.messages);
    EXPECT_EQ(fs::exists(backup), c.copied);
    // Unlike the automatic copy on first show, a copy started from the prompt leaves the window
    // open.
    EXPECT_TRUE(form.isVisible());
  }
  EXPECT_EQ(lptest::readTree(backup), lptest::readTree(other));
  QTest::mouseClick(control<QPushButton>(form, "btnCancel"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
