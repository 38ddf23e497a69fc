/*
 * Checks that the install tool's command line and its login window leave the same settings lines
 * and the same scrambled login record, and that input the tool refuses writes nothing. The command
 * line runs as a child process through popen, with the password fed on standard input or a
 * descriptor. The window is driven in-process with QTest key and mouse events. settingLines and
 * recordLogin read both results straight from disk, so the checks do not go through the settings
 * or login code under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

#include "apps/install/form_zovevidaras.h"
#include "net/base64.h"
#include "net/credentials.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"

namespace {

using lptest::control;

// The settings as the file holds them, read without the settings layer.
std::vector<std::string> settingLines() {
  std::vector<std::string> lines;
  std::string text = lptest::readBytes(platform::registryFilePath());
  for (std::size_t start = 0; start < text.size();) {
    const auto end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    // Blank lines, ';' comment lines and '[' section headers are dropped, so only key=value lines
    // are compared.
    if (!line.empty() && line[0] != ';' && line[0] != '[') lines.push_back(line);
    // When no newline follows, end is npos, substr takes the rest as the last line and start jumps
    // to the end, which stops the loop.
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The login record, unscrambled here from the built-in key.
std::pair<std::string, std::string> recordLogin() {
  const std::string bytes = lptest::readBytes(platform::configDir() / "WEX.BIN");
  // The record is two 31-byte fields back to back, 2 × 31 = 62 bytes: a length byte, then at most
  // 30 scrambled characters, with the login at offset 0 and the password at offset 31.
  EXPECT_EQ(bytes.size(), 62u);
  const net::ScrambleKey key = net::builtInScrambleKey();
  // Character i of a field is recovered as (byte XOR key.mask) minus key.table[i], so position i
  // of the login and position i of the password use the same table entry.
  const auto field = [&](std::size_t at) {
    std::string text;
    for (std::size_t i = 0; i < static_cast<unsigned char>(bytes[at]); ++i)
      text += static_cast<char>((static_cast<unsigned char>(bytes[at + 1 + i]) ^ key.mask) - key.table[i]);
    return text;
  };
  return {field(0), field(31)};
}

// Runs a shell command line that starts install, with standard error joined to `output`.
int runShell(const std::string& command, std::string& output) {
  // Standard error is joined so the tool's messages land in output, where the tests search for
  // them.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // WEXITSTATUS turns pclose's wait status into the tool's exit code, which the tests compare with
  // 0, 1 and 2.
  return WEXITSTATUS(pclose(pipe));
}

int runInstall(const std::string& arguments, const std::string& input, std::string& output) {
  // printf '%s\n' sends input followed by one newline, so an empty input still gives the tool one
  // empty line.
  return runShell("printf '%s\\n' '" + input + "' | " + INSTALL_PATH + " " + arguments, output);
}

// The lines both paths must leave, in file order: the login is upper-cased, and the password is
// upper-cased and stored in base64.
const std::vector<std::string> kExpectedLines = {
    "expand NewClientOrdenacao=00000000",
    "sz Con1Login=ANA",
    "sz Con1InitStr=QUJD",  // ABC
    "sz Con1Server=noticias.quorvel.com.br",
    "expand Con1Port=000007d2",
    "expand Con1AutoConecta=00000001",
    "sz Con2Login=",
    "sz Checked=False",
    "dword BetaTest=0",
    "dword TickerVisivel=0",
    "dword TickerVisivel=0",
};

// Each test starts and ends with no settings file, no record and no loaded login, and dialogs go
// to a scripted object whose calls and messages the tests inspect.
class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    reset();
    platform::setDialogs(&dialogs);
  }
  void TearDown() override {
    // Injected file faults are cleared here, so a failWritesAfter set in one test never reaches
    // the next.
    platform::setDialogs(nullptr);
    platform::FileFaults::clear();
    reset();
  }
  static void reset() {
    std::filesystem::remove(platform::registryFilePath());
    std::filesystem::remove(platform::configDir() / "WEX.BIN");
    // The login held in memory is forgotten as well, so one run's login is not carried into the
    // next.
    net::forgetLoadedLogin();
  }
  platform::ScriptedDialogs dialogs;
};

TEST_F(InstallTest, TheCommandLineAndTheWindowWriteTheSame) {
  std::string output;
  // The command line writes first; its record is kept and everything is reset, so the window then
  // writes onto an empty configuration and the two results can be compared.
  ASSERT_EQ(runInstall("--user ana --password-stdin", "abc", output), 0) << output;
  EXPECT_EQ(settingLines(), kExpectedLines);
  EXPECT_EQ(recordLogin(), (std::pair<std::string, std::string>{"ANA", "ABC"}));
  struct stat st {};
  ASSERT_EQ(::stat((platform::configDir() / "WEX.BIN").c_str(), &st), 0);
  // Only the owner may read and write the record: mode 0600, with setuid, setgid and sticky bits
  // clear.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string record = lptest::readBytes(platform::configDir() / "WEX.BIN");
  reset();

  install::TFormZovevidaras form;
  form.show();
  QTest::keyClicks(control<QLineEdit>(form, "EdLogin"), "ana");
  QTest::keyClicks(control<QLineEdit>(form, "EdPassword"), "abc");
  // The edit raises letters as they are typed, so the lower-case abc reads back as ABC.
  EXPECT_EQ(control<QLineEdit>(form, "EdPassword")->text(), "ABC");
  // Return in the password edit confirms the form. An empty dialogs.calls means no message was
  // shown, and the window hides once it has saved.
  QTest::keyClick(control<QLineEdit>(form, "EdPassword"), Qt::Key_Return);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_FALSE(form.isVisible());
  // The window's own position is kept too, under its key.
  auto lines = settingLines();
  // The window also saves geometry keys. Lines holding Left=, Top=, Width= or Height= are removed,
  // and what is left must equal the command line's lines exactly.
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) {
                               return l.find("Left=") != std::string::npos || l.find("Top=") != std::string::npos ||
                                      l.find("Width=") != std::string::npos || l.find("Height=") != std::string::npos;
                             }),
              lines.end());
  EXPECT_EQ(lines, kExpectedLines);
  // Equal record bytes mean both paths scramble the same upper-cased text with the same key.
  EXPECT_EQ(lptest::readBytes(platform::configDir() / "WEX.BIN"), record);
}

TEST_F(InstallTest, ArgumentsItCannotRunWithWriteNothing) {
  const struct {
    const char* name;
    std::string arguments;
    std::string input;
    const char* says;
  } cases[] = {
      {"a password on the command line", "--user ana --password abc", "", "--password recusada"},
      {"no password source", "--user ana", "", "--password-stdin ou --password-fd"},
      {"both password sources", "--user ana --password-stdin --password-fd 0", "", "um deles"},
      {"no user", "--password-stdin", "abc", "--user"},
      {"a login of 31 characters", "--user " + std::string(31, 'a') + " --password-stdin", "x", "o login"},
      {"a password of 31 characters", "--user ana --password-stdin", std::string(31, 'x'), "a senha"},
      {"an unknown option", "--bogus", "", "bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    // Each refusal exits 2, names the problem on standard error and leaves no record. 31
    // characters is one more than the 30 a record field holds.
    EXPECT_EQ(runInstall(c.arguments, c.input, output), 2);
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(platform::configDir() / "WEX.BIN"));
  }
}

TEST_F(InstallTest, InputThatEndsBeforeAnyLineChangesNothing) {
  std::string output;
  // A first successful run gives a settings file and a record that the failing runs below must
  // leave byte for byte.
  ASSERT_EQ(runInstall("--user ana --password-stdin", "abc", output), 0) << output;
  const std::string settings = lptest::readBytes(platform::registryFilePath());
  const std::string record = lptest::readBytes(platform::configDir() / "WEX.BIN");
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"a producer that failed", std::string("false | ") + INSTALL_PATH + " --user bia --password-stdin"},
      {"an empty descriptor", std::string(INSTALL_PATH) + " --user bia --password-fd 3 3</dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    output.clear();
    // Both commands give the tool end of input before any line. The tool exits 1 with "nada foi
    // gravado" and does not save an empty password.
    EXPECT_EQ(runShell(c.command, output), 1) << output;
    EXPECT_NE(output.find("nada foi gravado"), std::string::npos) << output;
    EXPECT_EQ(lptest::readBytes(platform::registryFilePath()), settings);
    EXPECT_EQ(lptest::readBytes(platform::configDir() / "WEX.BIN"), record);
  }
  // An empty line is a password chosen empty.
  output.clear();
  // A bare newline is a line, so bia is saved with an empty password over ana's earlier record.
  EXPECT_EQ(runInstall("--user bia --password-stdin", "", output), 0) << output;
  EXPECT_EQ(recordLogin(), (std::pair<std::string, std::string>{"BIA", ""}));
}

// Letters take the capitals Windows-1252 holds; micro and sharp s have none
// there and stay, as do the record's bytes (the record is read as code-page bytes).
TEST_F(InstallTest, UpperCasesAsTheCodePageDoes) {
  std::string output;
  // The record holds code-page bytes, while the settings line holds the login as UTF-8 text.
  ASSERT_EQ(runInstall("--user an\u00e1\u00b5 --password-stdin", "\u00df\u00e7\u00ff\u0161x", output), 0) << output;
  EXPECT_EQ(recordLogin(), (std::pair<std::string, std::string>{"AN\xC1\xB5", "\xDF\xC7\x9F\x8AX"}));
  const auto lines = settingLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sz Con1Login=AN\u00c1\u00b5"), lines.end());
  // The password's settings value is the base64 of its code-page bytes, not of its UTF-8 form.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sz Con1InitStr=" + net::Base64Encode("\xDF\xC7\x9F\x8AX")),
            lines.end());

  // The window's edits take the same capitals as they are typed (QTest types ASCII only).
  install::TFormZovevidaras form;
  form.show();
  // Each character is sent as one KeyPress that carries only its text, with no key code, which
  // QLineEdit inserts and the form upper-cases.
  const auto type = [&](const char* name, const char* utf8) {
    for (const QChar c : QString::fromUtf8(utf8)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(control<QLineEdit>(form, name), &press);
    }
    return control<QLineEdit>(form, name)->text().toStdString();
  };
  EXPECT_EQ(type("EdLogin", "an\u00e1\u00b5"), "AN\u00c1\u00b5");
  // Edit text is Unicode and is compared here as UTF-8, unlike the record's code-page bytes
  // checked above.
  EXPECT_EQ(type("EdPassword", "\u00df\u00e7\u00ff\u0161x"), "\u00df\u00c7\u0178\u0160X");
}

TEST_F(InstallTest, AFailedWriteIsShownAndTheWindowStays) {
  // With a count of 0, the first write to WEX.BIN fails, so pressing OK reaches the form's error
  // path.
  platform::FileFaults::failWritesAfter("WEX.BIN", 0);
  install::TFormZovevidaras form;
  form.show();
  QTest::keyClicks(control<QLineEdit>(form, "EdLogin"), "ana");
  QTest::mouseClick(control<QPushButton>(form, "BtnOk"), Qt::LeftButton);
  // Exactly one message is shown and it names the file. The window stays open so the user can try
  // again.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find("WEX.BIN"), std::string::npos) << dialogs.messages()[0];
  EXPECT_TRUE(form.isVisible());
  // A limit of 30 matches the characters a record field can hold.
  EXPECT_EQ(control<QLineEdit>(form, "EdLogin")->maxLength(), 30);

  std::string output;
  // Descriptor 0 is the same standard input that --password-stdin reads.
  EXPECT_EQ(runInstall("--user ana --password-fd 0", "abc", output), 0) << output;
  QTest::mouseClick(control<QPushButton>(form, "BtnLimpa"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(form, "EdLogin")->text(), "");
}

}  // namespace
