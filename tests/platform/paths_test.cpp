/*
 * Tests path helpers: telling Windows-style paths from local ones and taking their file names,
 * mapping one named top folder on drive C to the home folder, finding files whose names differ
 * only in letter case, and the config folder. The config folder follows XDG_CONFIG_HOME, is
 * created private only on the first settings write, and falls back to ~/.config otherwise.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Only a path with forward slashes counts as a local path. Drive-absolute, drive-relative and UNC
// forms are Windows paths, and "1:X" is not, since a drive must be a letter. The file name is the
// text after the last separator, so "LPs/" gives "".
TEST(Paths, TellsWindowsPathsAndTheirFileNames) {
  const struct {
    const char* text;
    bool path, windows;
    const char* fileName;
  } cases[] = {
      {"C:\\DADOS\\ABCD4.LP", false, true, "ABCD4.LP"},
      {"c:ABCD4.LP", false, true, "ABCD4.LP"},
      {"\\\\server\\share\\X.LP", false, true, "X.LP"},
      {"/home/ana/LPs/PETR4.LP", true, false, "PETR4.LP"},
      {"LPs/", true, false, ""},
      {"ABCD4.LP", false, false, "ABCD4.LP"},
      {"1:X", false, false, "1:X"},
      {"", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isPath(c.text), c.path);
    EXPECT_EQ(isWindowsPath(c.text), c.windows);
    EXPECT_EQ(windowsFileName(c.text), c.fileName);
  }
}

// Only drive C with a backslash or slash after the colon is mapped, and only when the first folder
// begins with the mapped name. That first folder is lower-cased, the rest keeps its case, and
// separators become '/'. Other drives, nested folders, "c:" with no separator, and prefixes that
// are too short are returned unchanged.
TEST(Paths, MapsOnlyTheMakersFolderToHome) {
  const std::string home = homeDir().string();
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"c:\\quorvel\\LPs\\", home + "/quorvel/LPs/"},
      {"C:/Quorvel/Dados/X.txt", home + "/quorvel/Dados/X.txt"},
      {"C:\\QUORVEL", home + "/quorvel"},
      {"c:\\quorvel32\\", home + "/quorvel32/"},
      {"C:\\Quorvel32\\Dados\\", home + "/quorvel32/Dados/"},
      {"c:\\quorvelx\\a", home + "/quorvelx/a"},
      {"c:\\xquorvel\\a", "c:\\xquorvel\\a"},
      {"c:quorvel32", "c:quorvel32"},
      {"d:\\quorvel\\a", "d:\\quorvel\\a"},
      {"c:\\dados\\quorvel\\", "c:\\dados\\quorvel\\"},
      {"c:\\quo", "c:\\quo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mapMakerFolder(c.text), c.expected);
  }
}

// Each component is matched without regard to case, including accented letters. A missing folder
// or an extra suffix gives nullopt, and a trailing slash is kept.
TEST(Paths, FindsFilesAndFoldersWithoutRegardToCase) {
  lptest::TempDir dir;
  const fs::path file = dir.write("Dados/Ações/ABCD4.LP", "x");
  const struct {
    fs::path asked;
    std::optional<fs::path> found;
  } cases[] = {
      {file, file},
      {dir / "dados/AÇÕES/abcd4.lp", file},
      {dir / "DADOS/ações", dir / "Dados/Ações"},
      {dir / "dados/", dir / "Dados/"},
      {dir / "dados/x/abcd4.lp", std::nullopt},
      {dir / "dados/ações/abcd4.lp.tmp", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(findCaseInsensitive(c.asked), c.found);
  }
  // Relative to the current folder, and unchanged when nothing matches.
  const auto cwd = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_EQ(findCaseInsensitive("DADOS/ações/Abcd4.Lp"), fs::path("Dados/Ações/ABCD4.LP"));
  // resolveCaseInsensitive hands back the asked path unchanged when no file matches.
  EXPECT_EQ(resolveCaseInsensitive("dados/NOVO.LP"), fs::path("dados/NOVO.LP"));
  fs::current_path(cwd);
}

TEST(Paths, ConfigFolderFollowsXdgAndIsPrivate) {
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  lptest::TempDir dir;
  // Points the config folder into a temporary directory, so the test can check that reading
  // creates nothing there.
  setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  const fs::path config = configDir();
  EXPECT_EQ(config, dir / "cfg" / "quorvel");
  // Reading settings leaves no folder behind; the first write makes it, private.
  EXPECT_FALSE(RegistryKey::open("Software\\Quorvel\\lpbulk"));
  EXPECT_EQ(readProfileString(Profile::Windows, "ZODE", "LetrasDoMercado"), "");
  EXPECT_FALSE(fs::exists(dir / "cfg"));
  ASSERT_TRUE(RegistryKey::create("Software\\Quorvel\\lpbulk"));
  struct stat st {};
  ASSERT_EQ(::stat(config.c_str(), &st), 0);
  // Only the owner may read, write or enter the folder: mode 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME, the folder falls back to ~/.config.
  EXPECT_EQ(configDir(), homeDir() / ".config" / "quorvel");
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace platform
