/*
 * Checks TSerieIndexador, which answers the indexer value in force on a day, and how TSerieLP uses
 * it to rescale prices when UsaIndexador is set. Indexer files are written as records whose close
 * is the value, and indexed() builds daily parameters pointing at one. The cases cover carrying
 * values across gaps and zero closes, trimming to a first day, and multiplying by the last day's
 * index or dividing by each day's own. They also cover dropping prices before the indexer starts,
 * reporting a failed indexing, and undoing the factor when edits are written back.
 */
#include "store/series/indexing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/calendar.h"
#include "store/series/arquivo_lp.h"
#include "store/series/serie_indexador.h"
#include "store/series/serie_lp.h"
#include "store/store_error.h"
#include "tests/series/series_test_support.h"

namespace store {
namespace {

using lptest::businessDays;
using lptest::itemValid;
using lptest::kMonday;
using lptest::quote;
using lptest::quotes;
using Days = std::vector<std::uint16_t>;

class IndexingTest : public lptest::SeriesTest {
 protected:
  // An indexer whose close on each day is the value given.
  std::string writeIndexer(const std::string& name, const std::vector<std::pair<std::uint16_t, float>>& values) {
    std::vector<TRegistroLP> records;
    for (const auto& [day, value] : values) records.push_back(quote(day, value));
    return writeSeries(name, records);
  }

  // Returns daily parameters with indexing on. divide selects dividing each day by its own index
  // instead of bringing it to the last day's.
  ParametrosDaSerie indexed(const std::string& path, const std::string& indexer, int numDias, bool divide) {
    auto p = daily(path, numDias);
    p.UsaIndexador = true;
    p.ArquivoIndexador = indexer;
    p.DividePeloIndexador = divide;
    return p;
  }
};

TEST_F(IndexingTest, IndexerAnswersTheValueInForceOnEachDay) {
  const std::uint16_t d = kMonday;
  auto records = quotes({d, static_cast<std::uint16_t>(d + 2), static_cast<std::uint16_t>(d + 3)});
  records[0].Fechamento = 100;
  records[1].Fechamento = 200;
  records[2].Fechamento = 0;  // a quoted day whose close is 0 keeps the value before it
  TSerieIndexador indexerSeries;
  ASSERT_TRUE(indexerSeries.CarregaSerie(writeSeries("IGPM", records), 0));
  struct Case {
    int day;
    bool valid;
    double value;
  } cases[] = {{d - 1, false, 0},  {d, true, 100},     {d + 1, true, 100},
               {d + 2, true, 200}, {d + 3, true, 200}, {d + 30, true, 200}};
  // Resets the lookup before asking, then queries in day order. Before the first entry there is no
  // value, a day between entries takes the one before it, and a day long after the last still gets
  // the last.
  indexerSeries.RessetaIndexador();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    double v = -1;
    EXPECT_EQ(indexerSeries.IndexadorValido(static_cast<std::uint16_t>(c.day), v), c.valid);
    if (c.valid) {
      EXPECT_EQ(v, c.value);
    }
  }
  std::string indexerPath;
  // IndexadorOk reports the loaded file's path through its argument.
  EXPECT_TRUE(indexerSeries.IndexadorOk(indexerPath));
  EXPECT_PRED2(lptest::mentions, indexerPath, "IGPM.LP");
}

// The record on or before the first day holds the value in force then; it is kept.
TEST_F(IndexingTest, IndexerKeepsTheValueInForceOnItsFirstDay) {
  const std::uint16_t d = kMonday;
  const auto path = writeIndexer("IGPM", {{static_cast<std::uint16_t>(d - 30), 90},
                                          {static_cast<std::uint16_t>(d - 5), 100},
                                          {static_cast<std::uint16_t>(d + 2), 110}});
  TSerieIndexador indexerSeries;
  // With d as the first day, the entry 30 days earlier is dropped and the one 5 days earlier is
  // kept as the value in force on d, so two entries remain.
  ASSERT_TRUE(indexerSeries.CarregaSerie(path, d));
  EXPECT_EQ(indexerSeries.entryCount(), 2);
  indexerSeries.RessetaIndexador();
  double v = 0;
  ASSERT_TRUE(indexerSeries.IndexadorValido(d, v));
  EXPECT_EQ(v, 100);

  // An unquoted record on or before the day does not hide the quoted one before it.
  auto records =
      quotes({static_cast<std::uint16_t>(d - 5), static_cast<std::uint16_t>(d - 1), static_cast<std::uint16_t>(d + 2)});
  records[0].Fechamento = 100;
  records[1].Maximo = 0;
  ASSERT_TRUE(indexerSeries.CarregaSerie(writeSeries("IPCA", records), d));
  indexerSeries.RessetaIndexador();
  ASSERT_TRUE(indexerSeries.IndexadorValido(d, v));
  EXPECT_EQ(v, 100);
}

TEST_F(IndexingTest, AnIndexerWithoutRecordsLoadsEmpty) {
  TSerieIndexador indexerSeries;
  ASSERT_TRUE(indexerSeries.CarregaSerie(writeSeries("VAZIO", {}), kMonday)) << indexerSeries.errorText();
  EXPECT_EQ(indexerSeries.entryCount(), 0);
  double v = 0;
  indexerSeries.RessetaIndexador();
  EXPECT_FALSE(indexerSeries.IndexadorValido(kMonday, v));
  // A file that does not exist fails to load and leaves an error text, unlike an empty one.
  EXPECT_FALSE(indexerSeries.CarregaSerie((dir / "NONE.LP").string(), kMonday));
  EXPECT_FALSE(indexerSeries.errorText().empty());
}

TEST_F(IndexingTest, PricesAreBroughtToTheLastDaysIndexOrDividedByTheirOwn) {
  const Days days = businessDays(kMonday, 3);
  std::vector<TRegistroLP> records = {lptest::lpDay(days[0], 9, 12, 8, 10, 500, 7),
                                      lptest::lpDay(days[1], 10, 12, 9, 11, 600, 8),
                                      lptest::lpDay(days[2], 11, 13, 10, 12, 700, 9)};
  const auto path = writeSeries("ABCD4", records);
  const auto indexer = writeIndexer("IGPM", {{days[0], 100}, {days[2], 110}});
  // The index is 100 on days[0], carried over to days[1], and 110 on days[2]. Bringing prices to
  // the last day multiplies by 110/100 = 1.1, so closes 10 and 11 become 11 and 12.1, and 12 stays
  // 12. Dividing gives 10/100 = 0.1, 11/100 = 0.11 and 12/110.
  struct Case {
    const char* what;
    bool divide;
    std::vector<float> closes;
    std::vector<float> factors;
  } cases[] = {
      {"to the last day's index", false, {11, 12.1f, 12}, {1.1f, 1.1f, 1}},
      {"divided by the own day's index", true, {0.1f, 0.11f, 12.0f / 110}, {0.01f, 0.01f, 1.0f / 110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSerieLP series("", indexed(path, indexer, 10, c.divide));
    ASSERT_TRUE(series.Carrega()) << series.errorText();
    EXPECT_TRUE(series.indexed());
    ASSERT_EQ(series.NumItens(), 3);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      const TRegistroDia& item = *series.Item(i);
      const double f = c.factors[static_cast<std::size_t>(i - 1)];
      EXPECT_FLOAT_EQ(item.Fechamento, c.closes[static_cast<std::size_t>(i - 1)]);
      // Open, high and low scale by the same factor as the close, while volume and trade count
      // stay as read.
      EXPECT_FLOAT_EQ(item.Maximo, records[static_cast<std::size_t>(i - 1)].Maximo * f);
      EXPECT_FLOAT_EQ(item.Minimo, records[static_cast<std::size_t>(i - 1)].Minimo * f);
      EXPECT_FLOAT_EQ(item.Abertura, records[static_cast<std::size_t>(i - 1)].Abertura * f);
      EXPECT_EQ(item.Volume, records[static_cast<std::size_t>(i - 1)].Volume);
      EXPECT_EQ(item.NumNeg, records[static_cast<std::size_t>(i - 1)].NumNeg);
      EXPECT_FLOAT_EQ(series.factor(i), static_cast<float>(f));
    }
  }
}

TEST_F(IndexingTest, DividingByTwoHalvesThePrices) {
  const auto path = writeSeries("ABCD4", {lptest::lpDay(kMonday, 9, 12, 8, 10, 500)});
  TSerieLP series("", indexed(path, writeIndexer("USD", {{kMonday, 2}}), 5, true));
  ASSERT_TRUE(series.Carrega());
  const TRegistroDia& item = *series.Item(1);
  EXPECT_EQ(item.Abertura, 4.5f);
  EXPECT_EQ(item.Maximo, 6);
  EXPECT_EQ(item.Minimo, 4);
  EXPECT_EQ(item.Fechamento, 5);
  EXPECT_EQ(item.Volume, 500);
  // A fractional point within kMonday still finds the factor 1/2.
  EXPECT_EQ(series.FatorDoIndexador(kMonday + 0.5), 0.5);
}

// Days before the indexer's first entry lose their quote, and all of their prices.
TEST_F(IndexingTest, DaysWithoutAnIndexerValueLoseTheirPrices) {
  const Days days = businessDays(kMonday, 4);
  const auto path = writeSeries("ABCD4", quotes(days));
  TSerieLP series("", indexed(path, writeIndexer("USD", {{days[2], 2}}), 10, true));
  ASSERT_TRUE(series.Carrega());
  // Only days[2] onward have an indexer value, so items 1 and 2 become unquoted, with zero prices
  // and a factor of 0.
  EXPECT_EQ(itemValid(series), (std::vector<int>{0, 0, 1, 1}));
  for (int i : {1, 2}) {
    const TRegistroDia& item = *series.Item(i);
    EXPECT_EQ(item.Abertura, 0);
    EXPECT_EQ(item.Maximo, 0);
    EXPECT_EQ(item.Minimo, 0);
    EXPECT_EQ(item.Fechamento, 0);
    EXPECT_EQ(item.Volume, 100) << "volume is not the indexer's";
    EXPECT_EQ(series.factor(i), 0);
  }
}

// So a weekly bar never mixes unindexed prices into indexed ones.
TEST_F(IndexingTest, WeeklyBarsOfAnIndexedSeriesHoldOnlyIndexedPrices) {
  const Days days = businessDays(kMonday, 5);
  auto records = quotes(days);
  records[0] = lptest::lpDay(days[0], 500, 1000, 1, 500, 10);  // before the indexer starts
  const auto path = writeSeries("ABCD4", records);
  auto p = indexed(path, writeIndexer("USD", {{days[1], 2}}), 1, true);
  p.Periodicidade = kWeekly;
  TSerieLP series("", p);
  ASSERT_TRUE(series.Carrega());
  ASSERT_EQ(series.NumItens(), 1);
  const TRegistroDia& bar = *series.Item(1);
  // The high and low come from the indexed days only, halved by the index of 2. The volume still
  // adds the unindexed first day's 10 to four days of 100.
  EXPECT_EQ(bar.Maximo, (records[4].Maximo) / 2);
  EXPECT_EQ(bar.Minimo, records[1].Minimo / 2);
  EXPECT_EQ(bar.Abertura, records[1].Abertura / 2);
  EXPECT_EQ(bar.Volume, 10 + 4 * 100);
}

// An indexer that runs far beyond the series still covers the series' days.
TEST_F(IndexingTest, AnIndexerRunningLaterThanTheSeriesStillCoversIt) {
  const Days days = businessDays(kMonday, 20);
  const auto path = writeSeries("ABCD4", quotes(days));
  std::vector<std::pair<std::uint16_t, float>> index;
  // Six hundred business days of index 2, starting 60 days before the series, cover all 20 of its
  // days. Each item stays valid, and the close of 10 halves to 5.
  for (const auto d : businessDays(static_cast<std::uint16_t>(kMonday - 60), 600)) index.emplace_back(d, 2);
  TSerieLP series("", indexed(path, writeIndexer("IGPM", index), 20, true));
  ASSERT_TRUE(series.Carrega()) << series.errorText();
  EXPECT_EQ(itemValid(series), std::vector<int>(20, 1));
  EXPECT_EQ(series.Item(1)->Fechamento, 5);
}

TEST_F(IndexingTest, AFailedIndexingIsReported) {
  const Days days = businessDays(kMonday, 5);
  const auto path = writeSeries("ABCD4", quotes(days));
  const auto late = writeIndexer("TARDE", {{static_cast<std::uint16_t>(days.back() + 10), 2}});
  const auto broken = writeSeries("QUEBRADO", {});
  // Shrinking the file to 900 bytes makes it too short to open as an LP file.
  std::filesystem::resize_file(broken, 900);
  const auto empty = writeSeries("VAZIO", {});
  // The first two cases leave no index value for the last quoted day and report that day. The
  // third fails to open and reports the file name.
  struct Case {
    const char* what;
    std::string indexer;
    const char* code;
    const char* mentions;
  } cases[] = {
      {"no value on the last quoted day", late, "TARDE", "07/01/2000"},
      {"an indexer without records", empty, "VAZIO", "07/01/2000"},
      {"an indexer that does not open", broken, "QUEBRADO", "QUEBRADO.LP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSerieLP series("", indexed(path, c.indexer, 10, false));
    EXPECT_FALSE(series.Carrega());
    EXPECT_EQ(series.lastFailure(), LoadFailure::IndexingFailed);
    EXPECT_PRED2(lptest::mentions, series.errorText(), c.mentions);
    EXPECT_FALSE(series.indexed());
    EXPECT_EQ(series.Item(1)->Fechamento, 10) << "the daily items stay as read";

    // Opening the same pair directly through TArquivoLP throws an EStoreError naming both the
    // series and indexer codes, and leaves no records loaded.
    TArquivoLP file;
    file.setAtivo(path);
    file.setIndexador(c.indexer);
    try {
      file.AbreSerie();
      ADD_FAILURE() << "no exception";
    } catch (const EStoreError& e) {
      EXPECT_PRED2(lptest::mentions, e.what(), "série ABCD4");
      EXPECT_PRED2(lptest::mentions, e.what(), std::string("indexador ") + c.code);
    }
    EXPECT_EQ(file.NumRecs(), 0);
  }
}

TEST_F(IndexingTest, AnEmptySeriesNeedsNoIndexerValue) {
  // An empty series has no last quoted day that would need an index value, so even an empty
  // indexer loads.
  TSerieLP series("", indexed(writeSeries("VAZIA", {}), writeSeries("IGPM", {}), 10, false));
  EXPECT_TRUE(series.Carrega()) << series.errorText();
  EXPECT_EQ(series.NumItens(), 0);
}

// Writing back undoes the indexing; an item that lost its quote to it has nothing to undo.
TEST_F(IndexingTest, WritingBackDividesByTheItemsFactor) {
  const Days days = businessDays(kMonday, 3);
  const auto path = writeSeries("ABCD4", quotes(days));
  TSerieLP series("", indexed(path, writeIndexer("USD", {{days[1], 2}}), 10, true));
  ASSERT_TRUE(series.Carrega());
  TRegistroDia edited = *series.Item(2);
  edited.Fechamento = 20;
  // Writing back divides out the item's factor: the indexed close 20 with a factor of 1/2 is
  // stored as 40.
  EXPECT_TRUE(series.AlteraDia(2, edited, true)) << series.errorText();
  EXPECT_EQ(lptest::readLp(path).records[1].Fechamento, 40);

  const auto before = lptest::readBytes(path);
  TRegistroDia withoutFactor = *series.Item(1);
  withoutFactor.Valido = 1;
  withoutFactor.Maximo = withoutFactor.Fechamento = 5;
  // Item 1 falls before the indexer's first entry, so its factor is 0. Both the edit and the
  // multiplication over it are refused, and the file stays byte for byte the same.
  EXPECT_FALSE(series.AlteraDia(1, withoutFactor, true));
  EXPECT_PRED2(lptest::mentions, series.errorText(), "03/01/2000");
  EXPECT_EQ(lptest::readBytes(path), before);
  EXPECT_FALSE(series.MultiplicaPeriodo(1, 1, 2));
  EXPECT_EQ(lptest::readBytes(path), before);
}

}  // namespace
}  // namespace store
