/*
 * Tests TArquivoLP, which opens the LP file named by a directory and an asset, builds a series of
 * items from it and reads the current item's values. Each test writes LP files with the lptest
 * helpers under the SeriesTest base's folder and sets Diretorio, Ativo and MaxRecs. It then calls
 * AbreSerie before moving by position or by date. Errors arrive as EStoreError, and messageOf
 * returns their text so that whole messages can be compared.
 */
#include "store/series/arquivo_lp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/process_values.h"
#include "store/short_text.h"
#include "store/store_error.h"
#include "tests/series/series_test_support.h"

namespace store {
namespace {

using lptest::businessDays;
using lptest::kMonday;
using lptest::quote;
using lptest::quotes;

class ArquivoLPTest : public lptest::SeriesTest {
 protected:
  // Five business days from kMonday with the third record removed. The series still holds 5 items,
  // the missing day standing as an empty item at position 3.
  void SetUp() override {
    SeriesTest::SetUp();
    lpDir = dir / "Dados";
    std::filesystem::create_directories(lpDir);
    days = businessDays(kMonday, 5);
    auto records = quotes(days);
    records.erase(records.begin() + 2);  // Wednesday is a holiday
    lptest::writeLp(lpDir / "ABCD4.LP", lptest::LpContent(records));
  }

  // ABCD4 from the test's LP folder, room for every item.
  void open(TArquivoLP& component, const std::string& asset = "abcd4") {
    component.setDiretorio(lpDir.string());
    component.setAtivo(asset);
    component.MaxRecs = 100;
    component.AbreSerie();
  }

  // Returns "(no exception)" when the action ends normally, so a missing raise shows as a failed
  // comparison; exceptions of other types propagate and fail the test.
  static std::string messageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EStoreError& e) {
      return e.what();
    }
    return "(no exception)";
  }

  std::filesystem::path lpDir;
  std::vector<std::uint16_t> days;
};

TEST_F(ArquivoLPTest, BuildsThePathFromDiretorioAndAtivo) {
  // Every spelling must reach the same ABCD4.LP. The directory gains a trailing '/' when it lacks
  // one, an asset with a folder ignores the directory, and a Windows path keeps only its last
  // name. After opening, the position starts at 1.
  struct Case {
    const char* what;
    std::string directory;
    std::string asset;
  } cases[] = {
      {"a bare name gets the directory and .lp", (dir / "Dados").string(), "ABCD4"},
      {"a directory that already ends with /", (dir / "Dados").string() + "/", "abcd4"},
      {"a name with .lp gets no second extension", (dir / "Dados").string(), "ABCD4.LP"},
      {"a path keeps its folder", "/nowhere", (dir / "Dados" / "abcd4").string()},
      {"a Windows path keeps only its file name", (dir / "Dados").string(), "C:\\LP\\ABCD4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TArquivoLP component;
    component.setDiretorio(c.directory);
    component.setAtivo(c.asset);
    component.MaxRecs = 100;
    EXPECT_EQ(component.Diretorio().back(), '/');
    ASSERT_NO_THROW(component.AbreSerie());
    EXPECT_EQ(component.NumRecs(), 5);
    EXPECT_EQ(component.Posicao(), 1);
  }
}

TEST_F(ArquivoLPTest, StartsInTheProgramsLpDirectoryAndKeepsNamesInLowerCase) {
  // DiretorioLP is set before construction and cleared after it, so the path in the later message
  // shows that the component copied the directory when it was built.
  DiretorioLP = lpDir.string() + "/";
  TArquivoLP component;
  DiretorioLP.clear();
  component.setAtivo("ABCD4");
  component.setIndexador("IGPM");
  EXPECT_EQ(component.Ativo(), "abcd4");
  EXPECT_EQ(component.Indexador(), "igpm");
  // Messages show the name as it was given.
  EXPECT_EQ(messageOf([&] { component.AbreSerie(); }), "Indexador " + lpDir.string() + "/IGPM.lp inexistente");
  // assetCodeOfName drops the folder, whichever separator it uses, and the .lp extension, and
  // returns upper case.
  EXPECT_EQ(assetCodeOfName("C:\\LP\\abcd4.lp"), "ABCD4");
  EXPECT_EQ(assetCodeOfName("/dados/petr4"), "PETR4");
}

TEST_F(ArquivoLPTest, RaisesForWhatItCannotOpen) {
  // The path is shown as given and never cut.
  const std::string longDir = (dir / std::string(90, 'd')).string();
  // A folder named like the asset is refused with its own reason, given after the usual
  // missing-file text with ".lp" appended.
  std::filesystem::create_directories(lpDir / "Pasta");
  struct Case {
    const char* what;
    std::string asset;
    std::string message;
  } cases[] = {
      {"no asset", "", "Ativo não especificado"},
      {"a missing file, named whole", longDir + "/abcd4", "Arquivo " + longDir + "/abcd4.lp inexistente"},
      {"an extension in upper case", longDir + "/None.LP", "Arquivo " + longDir + "/None.LP inexistente"},
      {"a folder", (lpDir / "Pasta").string(),
       "Arquivo " + (lpDir / "Pasta").string() + ".lp inexistente: " + (lpDir / "Pasta").string() + " é uma pasta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TArquivoLP component;
    component.setAtivo(c.asset);
    EXPECT_EQ(messageOf([&] { component.AbreSerie(); }), c.message);
  }
}

// Two folders whose names differ only in case, each with its own A.LP: the
// file named is opened, and case is matched only in the file name.
TEST_F(ArquivoLPTest, OpensTheFileNamedAndMatchesCaseOnlyInTheFileName) {
  // Folders Dir and dir hold files with 2 and 3 records, so the item count tells which file was
  // opened. "/nowhere" is ignored because each asset carries its own path.
  for (const char* folder : {"Dir", "dir"}) std::filesystem::create_directories(dir / folder);
  lptest::writeLp(dir / "Dir" / "A.LP", lptest::LpContent(quotes(businessDays(kMonday, 2))));
  lptest::writeLp(dir / "dir" / "A.LP", lptest::LpContent(quotes(businessDays(kMonday, 3))));
  struct Case {
    const char* what;
    std::string asset;
    int items;  // -1: the file is missing
  } cases[] = {
      {"upper-case folder", (dir / "Dir" / "A.LP").string(), 2},
      {"lower-case folder", (dir / "dir" / "A.LP").string(), 3},
      {"the file name in another case", (dir / "Dir" / "a.lp").string(), 2},
      {"a folder in another case is not guessed", (dir / "DIR" / "A.LP").string(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TArquivoLP component;
    component.setDiretorio("/nowhere");
    component.setAtivo(c.asset);
    component.MaxRecs = 100;
    if (c.items < 0) {
      EXPECT_EQ(messageOf([&] { component.AbreSerie(); }), "Arquivo " + c.asset + " inexistente");
      continue;
    }
    ASSERT_NO_THROW(component.AbreSerie());
    EXPECT_EQ(component.NumRecs(), c.items);
  }
}

TEST_F(ArquivoLPTest, MovesByPositionAndByDate) {
  TArquivoLP component;
  open(component);
  // Both out-of-range positions raise and leave the position at 1; valid positions run from 1 to
  // NumRecs, 5 here.
  EXPECT_EQ(messageOf([&] { component.setPosicao(0); }), "Posicao deve ser >= 1");
  EXPECT_EQ(messageOf([&] { component.setPosicao(6); }), "Leitura após final do arquivo");
  EXPECT_EQ(component.Posicao(), 1);

  // The cases run in order on one component. The time of day in days[3]+0.75 is dropped, giving
  // position 4, and the date before kMonday leaves that 4 in place. days[4]+2 is the Sunday after
  // the Friday, which goes to position 5.
  struct Case {
    const char* what;
    double date;
    int position;
  } cases[] = {
      {"a day of the series", days[3] + 0.75, 4},
      {"a date before the first item moves nothing", kMonday - 1.0, 4},
      {"the holiday itself", static_cast<double>(days[2]), 3},
      {"a Sunday goes to the Friday before", days[4] + 2.0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    component.setData(c.date);
    EXPECT_EQ(component.Posicao(), c.position);
  }
}

TEST_F(ArquivoLPTest, ReadsTheCurrentItemsValues) {
  // The second record falls on kMonday+2, so position 2 is a gap item whose date and close read 0.
  lptest::writeLp(lpDir / "ABCD4.LP", lptest::LpContent({lptest::lpDay(kMonday, 9, 12, 8, 10, 500, 42),
                                                         quote(static_cast<std::uint16_t>(kMonday + 2), 11)}));
  TArquivoLP component;
  open(component);
  EXPECT_EQ(component.Data(), kMonday);
  EXPECT_EQ(component.Abertura(), 9);
  EXPECT_EQ(component.Maximo(), 12);
  EXPECT_EQ(component.Minimo(), 8);
  EXPECT_EQ(component.Fechamento(), 10);
  EXPECT_EQ(component.Volume(), 500);
  EXPECT_EQ(component.CtAbe(), 500);
  EXPECT_EQ(component.NumNeg(), 42);
  EXPECT_EQ(component.CtNeg(), 42);
  component.setPosicao(2);  // Tuesday, a holiday
  EXPECT_EQ(component.Data(), 0);
  EXPECT_EQ(component.Fechamento(), 0);
}

TEST_F(ArquivoLPTest, ValuesWithoutACurrentItemRaise) {
  // Without an asset Data reads 0 while Fechamento raises, and setPosicao is ignored, leaving the
  // position at 0.
  TArquivoLP withoutAsset;
  EXPECT_EQ(withoutAsset.Data(), 0);
  EXPECT_EQ(messageOf([&] { withoutAsset.Fechamento(); }), "Nenhum ativo especificado");
  withoutAsset.setPosicao(3);
  EXPECT_EQ(withoutAsset.Posicao(), 0);

  TArquivoLP notOpened;
  notOpened.setAtivo("ABCD4");
  // The message names the asset in lower case, as setAtivo stored it.
  EXPECT_EQ(messageOf([&] { notOpened.Volume(); }), "Erro na abertura do arquivo abcd4");

  const auto brokenPath = lpDir / "QUEBRADO.LP";
  // A file without the LP mark opens without raising, but it shows one dialog and gives an empty
  // series whose values raise.
  lptest::writeBytes(brokenPath, std::string(1000, '\0'));  // no LP mark
  TArquivoLP broken;
  ASSERT_NO_THROW(open(broken, "quebrado"));
  EXPECT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(broken.NumRecs(), 0);
  EXPECT_EQ(messageOf([&] { broken.Data(); }), "Erro na abertura do arquivo quebrado");
}

TEST_F(ArquivoLPTest, MaxRecsAndWeeklyOptionsReachTheSeries) {
  // Thirty business days: MaxRecs 0 keeps every record and 7 keeps 7. The weekly option with
  // MaxRecs 2 gives two items and a period of 5, against 1 for a daily series.
  lptest::writeLp(lpDir / "LONGA.LP", lptest::LpContent(quotes(businessDays(kMonday, 30))));
  struct Case {
    const char* what;
    int maxRecs;
    bool weekly;
    int items;
  } cases[] = {{"as many items as records", 0, false, 30}, {"the last 7", 7, false, 7}, {"two weeks", 2, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TArquivoLP component;
    component.setDiretorio(lpDir.string());
    component.setAtivo("longa");
    component.MaxRecs = c.maxRecs;
    component.SerieSemanal = c.weekly;
    component.AbreSerie();
    EXPECT_EQ(component.NumRecs(), c.items);
    EXPECT_EQ(component.Serie()->Periodo(), c.weekly ? 5 : 1);
  }
}

}  // namespace
}  // namespace store
