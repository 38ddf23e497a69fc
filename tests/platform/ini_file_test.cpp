/*
 * Tests IniFile, which parses, edits and serializes INI text, and the profile read and write
 * functions built on it. kWinIni mixes CRLF, LF and stray CR endings, a key before any section, a
 * line without '=', padded keys, a repeated key and a section repeated in another letter case, and
 * the lookups pin down how each is read. The editing tests check that setValue and removeValue
 * touch only the affected lines, and that input that cannot fit on one line is refused without
 * changing anything. ProfileTest works on real files in the config folder and removes both letter
 * cases of each profile before and after every test.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The last line has no line ending, so a final unterminated line must still be read.
constexpr std::string_view kWinIni =
    "; written by hand\r\n"
    "orphan=ignored\r\n"
    "[ZODE]\r\n"
    "LetrasDoMercado=TRUE\r\n"
    "  DiretorioSeriesLP = C:\\LPS\\a,b;c \r\n"
    "no equals sign here\r\n"
    "[intl]\n"
    "sDecimal=,\r\r\n"
    "sDecimal=.\n"
    "[zode]\n"
    "Extra=1";

// Section and key names match without regard to case. Keys are trimmed, but the value is
// everything after the first '=' with its blanks kept.
TEST(IniFile, ReadsLikeTheProfileCalls) {
  const IniFile ini = IniFile::parse(kWinIni);
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"ZODE", "LetrasDoMercado", "TRUE"},
      {"zode", "LETRASDOMERCADO", "TRUE"},
      {"Zode", "DiretorioSeriesLP", " C:\\LPS\\a,b;c "},  // raw after "=", blanks and all
      {"intl", "sDecimal", ","},                          // the first of two, CRs dropped
      {"ZODE", "Extra", "1"},                             // a repeated section is one section
      {"ZODE", "orphan", std::nullopt},
      {"ZODE", "no equals sign here", std::nullopt},
      {"intl", "LetrasDoMercado", std::nullopt},
      {"missing", "sDecimal", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.value(c.section, c.key), c.expected);
  }
  // Each section is listed once, in its first-seen spelling, so the later "[zode]" does not add an
  // entry.
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"ZODE", "intl"}));
  // Keys come in file order and are merged across both occurrences of the section. The orphan line
  // and the line without '=' are not keys, and sDecimal appears once although it is written twice.
  EXPECT_EQ(ini.keys("zode"), (std::vector<std::string>{"LetrasDoMercado", "DiretorioSeriesLP", "Extra"}));
  EXPECT_EQ(ini.keys("intl"), std::vector<std::string>{"sDecimal"});
}

TEST(IniFile, EditingKeepsCommentsAndOtherLines) {
  IniFile ini = IniFile::parse("; top\n[Diretorios]\n; the LP folder\nLPs=/a\n\n; next\n[Other]\nk=v\n");
  ASSERT_TRUE(ini.setValue("diretorios", "lps", "/b"));
  // Only the first '=' separates key from value, so "x=y" is stored whole; the round trip below
  // confirms it.
  ASSERT_TRUE(ini.setValue("Diretorios", "Novo", "x=y"));
  // A section that does not exist yet is appended at the end, and an empty value is allowed.
  ASSERT_TRUE(ini.setValue("Nova", "k", ""));
  EXPECT_TRUE(ini.removeValue("OTHER", "K"));
  // The key was removed by the call above, so a second removal reports false.
  EXPECT_FALSE(ini.removeValue("Other", "k"));
  // The existing line keeps its spelling "LPs" and only its value changes. Novo is placed after
  // the section's last key, before the blank line and comment. [Other] stays even though it is now
  // empty.
  EXPECT_EQ(ini.serialize(), "; top\n[Diretorios]\n; the LP folder\nLPs=/b\nNovo=x=y\n\n; next\n[Other]\n[Nova]\nk=\n");
  EXPECT_EQ(IniFile::parse(ini.serialize()).value("diretorios", "novo"), "x=y");
}

// Each case is refused: values with a line break or CR, empty keys, keys holding '=', keys
// starting with a blank, ';' or '[', and section names with ']', a leading blank or a newline.
TEST(IniFile, RefusesWhatOneLineCannotHold) {
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S", "", "v"},   {"S", "a=b", "v"}, {"S", " k", "v"},
      {"S", ";k", "v"},         {"S", "[k", "v"},   {"S]", "k", "v"}, {" S", "k", "v"},  {"S\nT", "k", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << "/" << c.value);
    std::string error;
    IniFile ini;
    EXPECT_FALSE(ini.setValue(c.section, c.key, c.value));
    // A refused setValue leaves no partly written section behind.
    EXPECT_EQ(ini.serialize(), "");
    EXPECT_FALSE(writeProfileString(Profile::Zode, c.section, c.key, c.value, error));
  }
}

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override {
    FileFaults::clear();
    clean();
  }
  static void clean() {
    // Both spellings of the Windows profile are removed, because lookup finds a file named in
    // either case.
    for (const char* name : {"win.ini", "WIN.INI", "zode.ini"}) fs::remove(configDir() / name);
  }
};

TEST_F(ProfileTest, WritesReadModifyWriteInTheConfigFolder) {
  std::string error;
  EXPECT_EQ(profilePath(Profile::Windows), configDir() / "win.ini");
  EXPECT_EQ(profilePath(Profile::Zode), configDir() / "zode.ini");
  // A profile file that does not exist reads as an empty string.
  EXPECT_EQ(readProfileString(Profile::Zode, "Diretorios", "LPs"), "");

  ASSERT_TRUE(writeProfileString(Profile::Zode, "Diretorios", "LPs", "/home/ana/LPs", error)) << error;
  ASSERT_TRUE(writeProfileString(Profile::Zode, "diretorios", "Outro", "1", error)) << error;
  // A key written in another letter case replaces the existing value and keeps the first spelling.
  // The file is written with LF endings, as the content check below shows.
  ASSERT_TRUE(writeProfileString(Profile::Zode, "Diretorios", "lps", "/x", error)) << error;
  EXPECT_EQ(readProfileString(Profile::Zode, "DIRETORIOS", "LPS"), "/x");
  EXPECT_EQ(lptest::TempDir::read(configDir() / "zode.ini"), "[Diretorios]\nLPs=/x\nOutro=1\n");
  // The Windows profile is a separate file and does not see the other profile's values.
  EXPECT_EQ(readProfileString(Profile::Windows, "Diretorios", "LPs"), "");
}

// A profile file named in capitals is found and rewritten in place. Its CRLF endings come back as
// LF, and no lower-case file is created.
TEST_F(ProfileTest, FindsAProfileNamedInCapitals) {
  std::string error;
  ASSERT_TRUE(writeFileAtomically(configDir() / "WIN.INI", "[ZODE]\r\nLetrasDoMercado=true\r\n", error)) << error;
  EXPECT_EQ(readProfileString(Profile::Windows, "ZODE", "LetrasDoMercado"), "true");
  ASSERT_TRUE(writeProfileString(Profile::Windows, "intl", "sDecimal", ",", error)) << error;
  EXPECT_EQ(lptest::TempDir::read(configDir() / "WIN.INI"), "[ZODE]\nLetrasDoMercado=true\n[intl]\nsDecimal=,\n");
  EXPECT_FALSE(fs::exists(configDir() / "win.ini"));
}

// When reading fails, the write is refused rather than writing a file built from an empty parse,
// which would lose Keep. A failed rename also fails the write, and the file keeps its old content.
TEST_F(ProfileTest, AnUnreadableProfileIsNotOverwritten) {
  std::string error;
  ASSERT_TRUE(writeProfileString(Profile::Windows, "ZODE", "Keep", "1", error)) << error;
  FileFaults::failReads("win.ini");
  EXPECT_EQ(readProfileString(Profile::Windows, "ZODE", "Keep"), "");
  EXPECT_FALSE(writeProfileString(Profile::Windows, "ZODE", "New", "2", error));
  FileFaults::clear();
  FileFaults::failRenames("win.ini");
  EXPECT_FALSE(writeProfileString(Profile::Windows, "ZODE", "New", "2", error));
  FileFaults::clear();
  EXPECT_EQ(lptest::TempDir::read(configDir() / "win.ini"), "[ZODE]\nKeep=1\n");
}

}  // namespace
}  // namespace platform
