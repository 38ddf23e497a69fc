/*
 * Tests the settings module against a real registry and profile: the program key built from the
 * executable name, typed registry values, profile flags and texts, and completing LP file names
 * with a folder. It also covers what InicializaPrograma sets at start-up: the LP folder, the
 * decimal comma, the month labels and Hoje. Finally it checks setLpDirectory, including when the
 * registry file cannot be written. The SettingsTest fixture clears both registry keys and the
 * profile file before and after each test, and it restores the process-wide values it changes.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr const char* kTestKey = "Software\\Quorvel\\settings_test";
constexpr const char* kLpbulkKey = "Software\\Quorvel\\lpbulk";

// Runs against the real registry and profile files of the test's private
// configuration folder, and puts back the process-wide values it changes.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cleanUp();
    // Points every LeTextoRegistro and GravaRealRegistro call at the test key, which cleanUp
    // deletes, so a test never reads values left by an earlier one.
    ChaveDoPrograma = kTestKey;
  }
  void TearDown() override {
    cleanUp();
    ChaveDoPrograma = saved_.key;
    DiretorioLP = saved_.directory;
    VirgulaDecimal = saved_.decimalComma;
    monthLabels = saved_.labels;
    Hoje = saved_.today;
    HojeDiaUtil = saved_.todayIsBusinessDay;
    platform::setClockSource({});
  }

  static void cleanUp() {
    platform::deleteRegistryKey(kTestKey);
    platform::deleteRegistryKey(kLpbulkKey);
    // Removing the profile file means each case starts with no profile entries at all, which is
    // how the absent-key cases are made.
    std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
  }
  static void setProfile(const char* section, const char* key, const char* value) {
    std::string error;
    // A fatal assertion inside a helper only leaves the helper, so a failed write shows as a
    // failure but the calling test goes on.
    ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, section, key, value, error)) << error;
  }
  static void setLpbulkRegistryDirectory(const char* value) {
    auto key = platform::RegistryKey::create(kLpbulkKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString("DiretorioSeriesLP", value));
  }

  // These initializers run when the fixture is constructed, before SetUp changes ChaveDoPrograma,
  // so they hold the values the process had before the test.
  struct {
    std::string key = ChaveDoPrograma, directory = DiretorioLP;
    bool decimalComma = VirgulaDecimal;
    std::array<std::string, 12> labels = monthLabels;
    std::uint16_t today = Hoje;
    bool todayIsBusinessDay = HojeDiaUtil;
  } saved_;
};

// The key is the fixed prefix plus the executable's base name up to its first point, with both
// slash and backslash as separators: "/opt/q/lp.bulk.exe" gives "lp".
TEST(ChaveDoPrograma, ExecutableNameUpToTheFirstPoint) {
  const struct {
    const char* executable;
    const char* key;
  } cases[] = {
      {"/usr/bin/lpbulk", "Software\\Quorvel\\lpbulk"},
      {"./lpforge", "Software\\Quorvel\\lpforge"},
      {"lpsheet", "Software\\Quorvel\\lpsheet"},
      {"/opt/q/lp.bulk.exe", "Software\\Quorvel\\lp"},
      {"C:\\PROG\\lpcharts.exe", "Software\\Quorvel\\lpcharts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    EXPECT_EQ(programKeyFor(c.executable), c.key);
  }
}

// Each name leaves nothing to use: an empty text, nothing after the last separator, or nothing
// before the first point. Each must raise EStoreError with this exact message.
TEST(ChaveDoPrograma, AnEmptyNameStopsTheStart) {
  for (const char* executable : {"", "/usr/bin/", ".lpbulk"}) {
    SCOPED_TRACE(executable);
    try {
      programKeyFor(executable);
      ADD_FAILURE() << "no error";
    } catch (const EStoreError& e) {
      EXPECT_STREQ(e.what(), "DWexRegistry.GetVORKeyPath - AppName vazio!!");
    }
  }
}

// Value names are matched without regard to case. A value stored with another type, such as the
// real written as binary, reads as the empty text, just as a missing one does.
TEST_F(SettingsTest, TextsInTheRegistry) {
  std::string error;
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "");  // no key yet
  ASSERT_TRUE(GravaTextoRegistro("Ultimo", "PETR4 ação", error)) << error;
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "PETR4 ação");
  EXPECT_EQ(LeTextoRegistro("ultimo"), "PETR4 ação");  // names ignore case
  EXPECT_EQ(LeTextoRegistro("Outro"), "");
  ASSERT_TRUE(GravaRealRegistro("Fator", 2.5, error)) << error;
  EXPECT_EQ(LeTextoRegistro("Fator"), "");  // another type reads as missing
}

TEST_F(SettingsTest, RealsInTheRegistryAsEightBytes) {
  std::string error;
  EXPECT_EQ(LeRealRegistro("Fator", -1.0), -1.0);  // no key yet
  const double third = 1.0 / 3.0;
  ASSERT_TRUE(GravaRealRegistro("Fator", third, error)) << error;
  EXPECT_EQ(LeRealRegistro("Fator", 0.0), third);

  const auto key = platform::RegistryKey::open(kTestKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->valueType("Fator"), platform::RegistryType::Binary);
  EXPECT_EQ(key->readBinary("Fator")->size(), 8u);

  ASSERT_TRUE(GravaTextoRegistro("Texto", "2.5", error)) << error;
  EXPECT_EQ(LeRealRegistro("Texto", 7.0), 7.0);
  auto writable = platform::RegistryKey::create(kTestKey);
  // A binary value of the wrong length, here 4 bytes instead of 8, is refused and the default
  // comes back, just as for a text value or a missing one.
  ASSERT_TRUE(writable->writeBinary("Curto", std::string("\x01\x02\x03\x04", 4)));
  EXPECT_EQ(LeRealRegistro("Curto", 7.0), 7.0);
  EXPECT_EQ(LeRealRegistro("Ausente", 7.0), 7.0);
}

// Only "true" in any case sets the flag, and "1", a trailing space or other words clear it. An
// absent key and an empty value both leave the flag as it was.
TEST_F(SettingsTest, ProfileKeysAndTexts) {
  const struct {
    const char* value;  // nullptr: the key is absent
    bool before, after;
  } cases[] = {
      {"true", false, true},   {"True", false, true},  {"TRUE", false, true},
      {"1", true, false},      {"TRUE ", true, false}, {"falso", true, false},
      {nullptr, false, false}, {nullptr, true, true},  {"", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.value ? c.value : "(absent)") << " " << c.before);
    cleanUp();
    if (c.value) setProfile("ZODE", "LetrasDoMercado", c.value);
    bool flag = c.before;
    LeChavePerfil("LetrasDoMercado", flag);
    EXPECT_EQ(flag, c.after);
  }
  setProfile("ZODE", "DiretorioSeriesLP", "/dados/lps");
  EXPECT_EQ(LeTextoPerfil("DiretorioSeriesLP"), "/dados/lps");
  EXPECT_EQ(LeTextoPerfil("Ausente"), "");
}

// The extension is added only when the name has none. A name with a drive or backslashes loses its
// folder for the given one, even with a point in that folder. A Unix path with a folder is kept
// whole, and ".local" is not taken as an extension. Long names are never cut.
TEST(CompletaNomeComDiretorio, NamesPathsAndOldPaths) {
  const std::string longName(120, 'A');
  const struct {
    const char* name;
    const char* directory;
    std::string expected;
  } cases[] = {
      {"ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"ABCD4", "/lps/", "/lps/ABCD4.LP"},
      {"ABCD4", "", "ABCD4.LP"},
      {"ABCD4.TXT", "/lps", "/lps/ABCD4.TXT"},
      {"D:\\X\\ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"C:\\DADOS.V2\\ABCD4", "/lps", "/lps/ABCD4.LP"},
      {"/home/u/.local/ABCD4", "/lps", "/home/u/.local/ABCD4.LP"},
      {"sub/ABCD4.lp", "/lps", "sub/ABCD4.lp"},
      {longName.c_str(), "/lps", "/lps/" + longName + ".LP"},  // never cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompletaNomeComDiretorio(c.name, ".LP", c.directory), c.expected);
  }
}

// The registry folder always gets a trailing slash unless it is empty. The old Windows default
// folder maps to the makers folder under the home directory. After the key is deleted, start-up
// sets DiretorioLP to empty rather than keeping the last value.
TEST_F(SettingsTest, DiretorioLPFromTheRegistry) {
  const std::string makersFolder = (platform::homeDir() / "quorvel" / "LPs").string() + "/";
  const std::string longName = "/" + std::string(70, 'd');
  const struct {
    const char* value;
    std::string expected;
  } cases[] = {
      {"/dados/lps", "/dados/lps/"},        {"/dados/lps/", "/dados/lps/"},     {"", ""},
      {"c:\\quorvel\\LPs\\", makersFolder}, {longName.c_str(), longName + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    setLpbulkRegistryDirectory(c.value);
    InicializaPrograma("/usr/bin/lpbulk", LpDirectorySource::Registry);
    EXPECT_EQ(ChaveDoPrograma, kLpbulkKey);
    EXPECT_EQ(DiretorioLP, c.expected);
  }
  platform::deleteRegistryKey(kLpbulkKey);
  InicializaPrograma("/usr/bin/lpbulk", LpDirectorySource::Registry);
  EXPECT_EQ(DiretorioLP, "");
}

// With the Profile source, the profile's folder is used although the registry holds "/outro", and
// a 70-character path is kept uncut.
TEST_F(SettingsTest, DiretorioLPFromTheProfileUncut) {
  const std::string longName = "/" + std::string(70, 'd');
  setProfile("ZODE", "DiretorioSeriesLP", longName.c_str());
  setLpbulkRegistryDirectory("/outro");
  InicializaPrograma("lpcharts", LpDirectorySource::Profile);
  EXPECT_EQ(DiretorioLP, longName + "/");
}

TEST_F(SettingsTest, VirgulaDecimalFromTheProfile) {
  const struct {
    const char* sDecimal;  // nullptr: absent, so the locale of the tests ("C") decides
    bool expected;
  } cases[] = {{",", true}, {", ", false}, {".", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sDecimal ? c.sDecimal : "(absent)");
    cleanUp();
    if (c.sDecimal) setProfile("intl", "sDecimal", c.sDecimal);
    // Presetting the opposite value proves that start-up wrote the flag, rather than leaving it
    // unchanged.
    VirgulaDecimal = !c.expected;
    InicializaPrograma("lpforge", LpDirectorySource::Registry);
    EXPECT_EQ(VirgulaDecimal, c.expected);
  }
}

// A fixed clock makes Hoje and HojeDiaUtil predictable. With "True", the month labels become
// single letters from "F" to "Z". Set to "1" later, the flag is false, so the labels go back to
// the longer form.
TEST_F(SettingsTest, StartUpSetsLettersAndHoje) {
  platform::setClockSource([] { return platform::LocalDateTime{2000, 1, 3, 9, 30}; });
  setProfile("ZODE", "LetrasDoMercado", "True");
  InicializaPrograma("lpsheet", LpDirectorySource::Registry);
  EXPECT_EQ(monthLabels[0], "F");
  EXPECT_EQ(monthLabels[11], "Z");
  EXPECT_EQ(Hoje, 36528);
  EXPECT_TRUE(HojeDiaUtil);

  setProfile("ZODE", "LetrasDoMercado", "1");
  InicializaPrograma("lpsheet", LpDirectorySource::Registry);
  EXPECT_EQ(monthLabels[0], "Ja");
}

// setLpDirectory adds the slash, sets DiretorioLP and stores the folder under DiretorioSeriesLP in
// the program key, so a later start-up reads it back. An empty folder is stored as empty.
TEST_F(SettingsTest, SetLpDirectoryStoresItInTheRegistry) {
  std::string error;
  ChaveDoPrograma = kLpbulkKey;
  EXPECT_TRUE(setLpDirectory("/novo/lps", error)) << error;
  EXPECT_EQ(DiretorioLP, "/novo/lps/");
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "/novo/lps/");
  InicializaPrograma("lpbulk", LpDirectorySource::Registry);
  EXPECT_EQ(DiretorioLP, "/novo/lps/");

  EXPECT_TRUE(setLpDirectory("", error)) << error;
  EXPECT_EQ(DiretorioLP, "");
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "");
}

TEST_F(SettingsTest, FailedWritesAnswerFalse) {
  std::string error;
  ChaveDoPrograma = kLpbulkKey;
  ASSERT_TRUE(setLpDirectory("/antigo", error)) << error;
  // Failing renames of the registry file makes every registry write answer false, and the error
  // text names that file.
  platform::FileFaults::failRenames(platform::registryFilePath().filename().string());
  EXPECT_FALSE(GravaTextoRegistro("Ultimo", "x", error));
  EXPECT_FALSE(GravaRealRegistro("Fator", 1.0, error));
  EXPECT_FALSE(setLpDirectory("/novo", error));
  EXPECT_NE(error.find(platform::registryFilePath().filename().string()), std::string::npos) << error;
  platform::FileFaults::clear();
  // The new folder is used for this run, while the stored value stays "/antigo/" and the failed
  // "Ultimo" write left nothing behind.
  EXPECT_EQ(DiretorioLP, "/novo/");  // this run uses it even so
  EXPECT_EQ(LeTextoRegistro("DiretorioSeriesLP"), "/antigo/");
  EXPECT_EQ(LeTextoRegistro("Ultimo"), "");
}

}  // namespace
}  // namespace store
