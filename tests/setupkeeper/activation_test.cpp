/*
 * Tests how setupkeeper names the dated backup folder and maps folder names written in Windows
 * form onto this system, and how planActivation picks the installation to copy. The planning cases
 * set the terminal's registry settings and create or remove the default folder under the home
 * directory. Each case then checks the chosen step, source, backup folder, error and notes.
 */
#include "apps/setupkeeper/activation.h"

#include <gtest/gtest.h>

#include "apps/setupkeeper/backup_paths.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/setupkeeper/settings.h"

namespace {

namespace fs = std::filesystem;
using setupkeeper::Activation;
using Step = Activation::Step;

TEST(BackupPaths, NameTheDaysFolderAndMapTheTerminalsFolders) {
  const fs::path home = platform::homeDir();
  // The folder is home plus "Quorvel32BKP" and the date as DDMMYYYY with zero padding, ending in a
  // separator.
  EXPECT_EQ(setupkeeper::backupDirectory({2012, 12, 31}), home / "Quorvel32BKP31122012" / "");
  EXPECT_EQ(setupkeeper::backupDirectory({2026, 1, 5}), home / "Quorvel32BKP05012026" / "");
  EXPECT_EQ(setupkeeper::defaultInstallation(), home / "quorvel32" / "");
  const struct {
    const char* text;
    std::optional<fs::path> folder;
  } cases[] = {
      {"c:\\quorvel32\\", home / "quorvel32" / ""},
      {"C:\\QUORVEL32\\Dados", home / "quorvel32" / "Dados"},
      {"c:\\QuorvelTeste\\", home / "quorvelteste" / ""},
      {"/opt/terminal/", fs::path("/opt/terminal/")},
      {"d:\\quorvel32\\", std::nullopt},
      {"c:\\Arquivos de programas\\Quorvel\\", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(setupkeeper::localFolder(c.text), c.folder);
  }
}

TEST(Activation, FindsTheInstallationOrAsks) {
  const fs::path home = platform::homeDir();
  const fs::path other = home / "outra-instalacao";
  const struct {
    const char* name;
    lptest::TerminalSettings settings;
    bool defaultFolder;
    Step step;
    fs::path source;
    const char* note;
  } cases[] = {
      {"no maker key", lptest::TerminalSettings::None, true, Step::Fail, {}, nullptr},
      {"no terminal key, default folder", lptest::TerminalSettings::MakerKeyOnly, true, Step::Copy,
       home / "quorvel32" / "", nullptr},
      {"no terminal key, nothing", lptest::TerminalSettings::MakerKeyOnly, false, Step::AskUser, {}, nullptr},
      {"no dirini", lptest::TerminalSettings::WithoutDirini, true, Step::Copy, home / "quorvel32" / "", nullptr},
      {"dirini of a POSIX folder", lptest::dirini(other.string()), true, Step::Copy, other, nullptr},
      {"dirini of a Windows folder", lptest::dirini("C:\\Quorvel32\\"), false, Step::Copy, home / "quorvel32" / "",
       nullptr},
      {"dirini naming no folder here", lptest::dirini("e:\\wex\\"), true, Step::Copy, home / "quorvel32" / "",
       "e:\\wex\\"},
      {"dirini naming no folder here, nothing", lptest::dirini("e:\\wex\\"), false, Step::AskUser, {}, "e:\\wex\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::setTerminalSettings(c.settings);
    // The default folder lives in the shared home directory, so each case removes it and creates
    // it again only when it asks for it.
    fs::remove_all(home / "quorvel32");
    if (c.defaultFolder) fs::create_directories(home / "quorvel32");
    const Activation plan = setupkeeper::planActivation({2012, 12, 31});
    EXPECT_EQ(plan.step, c.step);
    EXPECT_EQ(plan.source, c.source);
    EXPECT_EQ(plan.backup, home / "Quorvel32BKP31122012" / "");
    // An error is set exactly when the step is Fail, and printed if the check fails.
    EXPECT_EQ(plan.error.empty(), c.step != Step::Fail) << plan.error;
    // A dirini that names no local folder yields one note quoting that name, and then the plan
    // falls back to the default folder or asks the user.
    ASSERT_EQ(plan.notes.size(), c.note ? 1u : 0u);
    if (c.note) {
      EXPECT_NE(plan.notes.front().find(c.note), std::string::npos) << plan.notes.front();
    }
  }
  // Clears the home directory and the settings so later tests start without an installation.
  fs::remove_all(home / "quorvel32");
  lptest::setTerminalSettings(lptest::TerminalSettings::None);
}

}  // namespace
