/*
 * Checks reading of LP series files through the global LP directory, DiretorioLP. The tests cover
 * counting records from the file size, taking a series name from a path, completing an asset name
 * to a file path, and reading one day's values by field code or all six at once. Each fixture test
 * builds its files with the lptest helpers in a temporary folder, makes that folder DiretorioLP
 * for the test, and sets the old value back afterwards. The last test makes write opens fail, to
 * show that reading works while the series editor stays closed.
 */
#include "store/lp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "store/arquivo_de_serie.h"
#include "store/process_values.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

using lptest::LpContent;
using lptest::lpDays;

// Each test gets its own LP directory.
class LpFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = DiretorioLP;
    // The trailing "/" is needed because names are joined straight onto DiretorioLP, as the
    // CompletaNomeLP cases show.
    DiretorioLP = dir.path().string() + "/";
  }
  void TearDown() override { DiretorioLP = saved; }

  lptest::TempDir dir;
  std::string saved;
};

// The counts match (size − 1000) / 32 rounded toward zero: an empty file gives −31, 968 bytes −1,
// 969 bytes 0, and a header with three records and 17 extra bytes gives 3. The count comes from
// the size alone, so a partial tail is ignored and negative counts come back for short files.
TEST_F(LpFilesTest, ContaRegistrosLPCountsWholeRecordsWithoutCheckingTheMark) {
  const std::string threeDays = lptest::lpBytes(LpContent(lpDays({10, 20, 30})));
  std::string noMark = threeDays;
  // Spoils the first byte of the magic number while leaving the size unchanged.
  noMark[0] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  } cases[] = {
      {"empty file", "", -31},
      {"968 bytes", threeDays.substr(0, 968), -1},
      {"969 bytes", threeDays.substr(0, 969), 0},
      {"header only", threeDays.substr(0, 1000), 0},
      {"three records and 17 bytes", threeDays + std::string(17, '\0'), 3},
      {"no mark", noMark, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::writeBytes(dir / "ABCD4.LP", c.bytes);
    EXPECT_EQ(ContaRegistrosLP((dir / "ABCD4.LP").string()), c.count);
  }
  // The lower-case name still finds the upper-case file, and a missing file gives 0, the same as a
  // header-only file.
  EXPECT_EQ(ContaRegistrosLP((dir / "abcd4.lp").string()), 3);
  EXPECT_EQ(ContaRegistrosLP((dir / "NADA.LP").string()), 0);
}

// Takes the last path component after either kind of separator and cuts it at its first point, so
// a point in a folder name does not matter. It is then limited to 40 characters, with "Ç" counted
// as one character, so 39 Ns plus Ç is kept whole.
TEST(NomeDaSerie, IsTheFileNameBeforeItsFirstPoint) {
  struct Case {
    std::string path;
    std::string name;
  } cases[] = {
      {"/dados/lp/ABCD4.LP", "ABCD4"},
      {"C:\\QUORVEL\\LPS\\PETR4.LP", "PETR4"},
      {"ABCD4", "ABCD4"},
      {"/a.b/VALE3.SA.LP", "VALE3"},
      {"/dados/" + std::string(50, 'N') + ".LP", std::string(40, 'N')},
      {"/dados/" + std::string(39, 'N') + "ÇÃO.LP", std::string(39, 'N') + "Ç"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NomeDaSerie(c.path), c.name);
  }
}

// A bare name goes into DiretorioLP with ".LP" added, and a name with another extension keeps it.
// A path with "/" stays where it points and gains ".LP" if it has no extension, even a path longer
// than 120 characters. A path with a drive letter or backslashes is cut down to its file name and
// placed in DiretorioLP.
TEST(CompletaNomeLP, FindsBareAndOldNamesInTheLpDirectory) {
  const std::string saved = DiretorioLP;
  const std::string longPath = "/dados/" + std::string(120, 'd') + "/ABCD4";
  struct Case {
    std::string directory;
    std::string name;
    std::string path;
  } cases[] = {
      {"/dados/lp/", "ABCD4", "/dados/lp/ABCD4.LP"},
      {"/dados/lp/", "ABCD4.OLD", "/dados/lp/ABCD4.OLD"},
      {"/dados/lp/", "/outra/pasta/ABCD4", "/outra/pasta/ABCD4.LP"},
      {"/dados/lp/", "series/ABCD4.LP", "series/ABCD4.LP"},
      {"/dados/lp/", "C:\\QUORVEL\\LPS\\ABCD4", "/dados/lp/ABCD4.LP"},
      {"/dados/lp/", "C:\\QUORVEL\\LPS\\ABCD4.LP", "/dados/lp/ABCD4.LP"},
      {"/dados/lp/", "D:ABCD4", "/dados/lp/ABCD4.LP"},
      {"/home/ana/.config/lp/", "ABCD4", "/home/ana/.config/lp/ABCD4.LP"},
      {"/dados/lp/", longPath, longPath + ".LP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiretorioLP = c.directory;
    EXPECT_EQ(CompletaNomeLP(c.name), c.path);
  }
  DiretorioLP = saved;
}

// The day under test sits between two neighbours whose fields are all 9, so reading the wrong
// record shows at once.
class ValorLPDoDiaTest : public LpFilesTest {
 protected:
  void SetUp() override {
    LpFilesTest::SetUp();
    lptest::writeLp(dir / "ABCD4.LP",
                    LpContent({lptest::lpDay(36520, 9, 9, 9, 9), day, lptest::lpDay(36530, 9, 9, 9, 9)}));
  }
  // lpDay sets Medio to (2.5 + 1.0) / 2 = 1.75.
  const TRegistroLP day = lptest::lpDay(36526, 1.5f, 2.5f, 1.0f, 2.0f, 1000.0f, 300);  // Medio 1.75
};

// Codes 1 to 8 give the close, open, high, low, volume, Medio, trades and date. Codes 0 and 9
// still return kLpOk but leave the value untouched.
TEST_F(ValorLPDoDiaTest, GivesTheFieldOfTheCode) {
  constexpr double untouched = -7.0;
  struct Case {
    int code;
    double value;
  } cases[] = {{1, 2.0},  {2, 1.5},   {3, 2.5},     {4, 1.0},       {5, 1000.0},
               {6, 1.75}, {7, 300.0}, {8, 36526.0}, {0, untouched}, {9, untouched}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    double value = untouched;
    EXPECT_EQ(ValorLPDoDia("ABCD4", 36526, c.code, value), kLpOk);
    EXPECT_EQ(value, c.value);
  }
}

// A missing file gives kLpNoFile. A day with no record (between records, before the first, after
// the last, or in an empty file) gives kLpNoDay. The outputs keep their old values in every case.
TEST_F(ValorLPDoDiaTest, LeavesTheValueAloneWhenTheFileOrTheDayIsMissing) {
  lptest::writeLp(dir / "VAZIO.LP", LpContent());
  struct Case {
    const char* asset;
    std::uint16_t day;
    int result;
  } cases[] = {
      {"NADA", 36526, kLpNoFile}, {"ABCD4", 36527, kLpNoDay}, {"ABCD4", 36500, kLpNoDay},
      {"ABCD4", 36531, kLpNoDay}, {"VAZIO", 36526, kLpNoDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asset << " " << c.day);
    double value = -7.0;
    EXPECT_EQ(ValorLPDoDia(c.asset, c.day, 1, value), c.result);
    EXPECT_EQ(value, -7.0);
    double a = -7, h = -7, l = -7, f = -7, n = -7, v = -7;
    EXPECT_EQ(ValoresLPDoDia(c.asset, c.day, a, h, l, f, n, v), c.result);
    // Six values of −7 sum to −42, so any one that changed would show.
    EXPECT_EQ(a + h + l + f + n + v, -42.0);
  }
}

// The outputs come in the order open, high, low, close, trades, volume, with trades before volume.
TEST_F(ValorLPDoDiaTest, ValoresLPDoDiaGivesTheSixValues) {
  double a = 0, h = 0, l = 0, f = 0, n = 0, v = 0;
  ASSERT_EQ(ValoresLPDoDia("ABCD4", 36526, a, h, l, f, n, v), kLpOk);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(h, 2.5);
  EXPECT_EQ(l, 1.0);
  EXPECT_EQ(f, 2.0);
  EXPECT_EQ(n, 300.0);
  EXPECT_EQ(v, 1000.0);
}

// A lower-case name, an extension, a Windows-style path, a full path and a long folder path all
// lead to the same record.
TEST_F(ValorLPDoDiaTest, FindsTheAssetByAnyNameThatLeadsToItsFile) {
  const auto deep = dir / std::string(110, 'd');
  std::filesystem::create_directories(deep);
  std::filesystem::copy_file(dir / "ABCD4.LP", deep / "ABCD4.LP");
  const std::string assets[] = {"abcd4", "ABCD4.lp", "C:\\QUORVEL\\LPS\\ABCD4.LP", (dir / "ABCD4.LP").string(),
                                (deep / "ABCD4").string()};
  for (const auto& asset : assets) {
    SCOPED_TRACE(asset);
    double value = 0;
    EXPECT_EQ(ValorLPDoDia(asset, 36526, 1, value), kLpOk);
    EXPECT_EQ(value, 2.0);
  }
}

TEST_F(ValorLPDoDiaTest, ReadsAReadOnlyFile) {
  const auto file = dir / "ABCD4.LP";
  // From here on, opening this name for writing fails, so the readers must open the file for
  // reading only, while TArquivoDeSerie, which is expected to stay closed, does not open it.
  platform::FileFaults::failWriteOpens("ABCD4.LP");
  double value = 0;
  EXPECT_EQ(ValorLPDoDia("ABCD4", 36526, 3, value), kLpOk);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(ContaRegistrosLP(file.string()), 3);
  TArquivoDeSerie editor;
  editor.AbreArquivo(file.string());
  EXPECT_FALSE(editor.Aberto);
  // Clears the injected fault so that later tests can write the file.
  platform::FileFaults::clear();
}

}  // namespace
}  // namespace store
