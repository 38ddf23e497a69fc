/*
 * Tests setupkeeper's command-line entry point, which takes the program name and its arguments and
 * writes to two streams. On success it prints the backup path to the first stream and copies the
 * chosen installation there, and every message goes to the second stream. The table checks exit
 * status 0 for a copy, 1 when the installation or backup folder is wrong and 2 for bad usage, with
 * the message's start and the backup's contents. A separate test checks --help and --version.
 */
#include "apps/setupkeeper/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/paths.h"
#include "tests/setupkeeper/installation.h"
#include "tests/setupkeeper/settings.h"
#include "tests/setupkeeper/tree.h"

namespace {

namespace fs = std::filesystem;

TEST(SetupkeeperCommandLine, CopiesOrSaysWhyNot) {
  const fs::path home = platform::homeDir();
  const fs::path installation = home / "quorvel32";
  const fs::path other = home / "terminal";
  const fs::path backup = home / "Quorvel32BKP31122012";
  lptest::writeInstallation(installation);
  // A second installation lets the cases tell from the backup's contents which folder was copied.
  lptest::writeInstallation(other);
  // A sibling whose name starts like the installation's stays out of its backup.
  const fs::path sibling = home / "terminal-velho";
  lptest::writeInstallation(sibling);
  const struct {
    const char* name;
    lptest::TerminalSettings settings;
    QStringList arguments;
    int status;
    std::string message;  // the start of what goes to standard error
    fs::path copied;      // the folder the backup must equal; empty: no backup folder
  } cases[] = {
      {"the default folder",
       lptest::TerminalSettings::MakerKeyOnly,
       {"--no-window", "--today", "31/12/2012"},
       0,
       "",
       installation},
      {"dirini without a trailing separator",
       lptest::dirini(other.string()),
       {"--no-window", "--today", "31/12/2012"},
       0,
       "",
       other},
      {"--source",
       lptest::TerminalSettings::None,
       {"--no-window", "--today", "31/12/2012", "--source", QString::fromStdString(other.string())},
       0,
       "",
       other},
      {"--source as Windows writes it",
       lptest::TerminalSettings::None,
       {"--no-window", "--today", "31/12/2012", "--source", "C:\\QUORVEL32\\"},
       0,
       "",
       installation},
      {"no key", lptest::TerminalSettings::None, {"--no-window"}, 1, "setupkeeper: O terminal não está instalado", {}},
      {"dirini missing",
       lptest::dirini((home / "nada").string()),
       {"--no-window"},
       1,
       "setupkeeper: A pasta " + (home / "nada").string() + " não existe.",
       {}},
      {"--source missing",
       lptest::TerminalSettings::None,
       {"--no-window", "--today", "31/12/2012", "--source", QString::fromStdString((home / "nada").string())},
       1,
       "setupkeeper: A pasta " + (home / "nada").string() + " não existe.",
       {}},
      {"--source of another drive",
       lptest::TerminalSettings::None,
       {"--no-window", "--source", "d:\\quorvel32"},
       1,
       "setupkeeper: a pasta \"d:\\quorvel32\" não existe neste sistema",
       {}},
      {"the backup inside the source",
       lptest::dirini(home.string()),
       {"--no-window", "--today", "31/12/2012"},
       1,
       "setupkeeper: A pasta de backup " + backup.string() + "/ ficaria dentro",
       {}},
      {"no --no-window", lptest::TerminalSettings::MakerKeyOnly, {"--today", "31/12/2012"}, 2, "setupkeeper: sem", {}},
      {"bad date",
       lptest::TerminalSettings::MakerKeyOnly,
       {"--no-window", "--today", "31/02/2012"},
       2,
       "setupkeeper: --today: data inválida",
       {}},
      {"unknown option", lptest::TerminalSettings::MakerKeyOnly, {"--no-window", "--bogus"}, 2, "setupkeeper: ", {}},
      {"an argument",
       lptest::TerminalSettings::MakerKeyOnly,
       {"--no-window", "x"},
       2,
       "setupkeeper: argumento inesperado",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::setTerminalSettings(c.settings);
    // The backup folder is removed before each case so its existence shows whether that case
    // copied anything.
    fs::remove_all(backup);
    std::ostringstream out;
    std::ostringstream messages;
    EXPECT_EQ(setupkeeper::runCommandLine(QStringList{"setupkeeper"} + c.arguments, out, messages), c.status);
    // Only the start of the message is compared, since the rest may vary.
    EXPECT_TRUE(messages.str().starts_with(c.message)) << messages.str();
    if (c.copied.empty()) {
      EXPECT_EQ(out.str(), "");
      EXPECT_FALSE(fs::exists(backup));
      continue;
    }
    // On success the path printed ends with a separator and a newline.
    EXPECT_EQ(out.str(), backup.string() + "/\n");
    EXPECT_EQ(lptest::readTree(backup), lptest::readTree(c.copied));
  }
  lptest::setTerminalSettings(lptest::TerminalSettings::None);
  // The folders live in the shared home directory, so they are removed for the tests that follow.
  for (const auto& folder : {installation, other, sibling, backup}) fs::remove_all(folder);
}

TEST(SetupkeeperCommandLine, AnswersHelpAndVersion) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    std::ostringstream out;
    std::ostringstream messages;
    // Both options succeed without --no-window and without an installation, printing text that
    // names the program and writing nothing as a message.
    EXPECT_EQ(setupkeeper::runCommandLine({"setupkeeper", option}, out, messages), 0);
    EXPECT_NE(out.str().find("setupkeeper"), std::string::npos);
    EXPECT_EQ(messages.str(), "");
  }
}

}  // namespace
