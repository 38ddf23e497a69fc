/*
 * Checks how daily items fold into weekly and monthly bars, both through TSerieLP and through the
 * free function foldIntoBars. The fixture writes an LP file and loads it with a chosen periodicity
 * and day count. It keeps the series in series_, so a returned reference stays valid until the
 * next load. The fixed cases pin each bar's date, prices, volume and trade count, and how unquoted
 * weeks are shown or dropped. A randomized test checks that volume and highs survive folding.
 */
#include "store/series/bars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "store/calendar.h"
#include "store/series/parametros_da_serie.h"
#include "store/series/serie_lp.h"
#include "store/series/series_items.h"
#include "tests/series/series_test_support.h"

namespace store {
namespace {

using lptest::businessDays;
using lptest::itemDates;
using lptest::itemValid;
using lptest::kMonday;
using lptest::lpDay;
using Days = std::vector<std::uint16_t>;

class BarsTest : public lptest::SeriesTest {
 protected:
  // Replaces any earlier series, so a reference from a previous call dangles after the next one. A
  // failed load is reported, but the series is still returned.
  TSerieLP& load(const std::vector<TRegistroLP>& records, std::uint8_t periodicity, int numDias,
                 bool dropUnquoted = false) {
    auto p = daily(writeSeries("ABCD4", records), numDias);
    p.Periodicidade = periodicity;
    p.TiraFeriados = dropUnquoted;
    series_ = std::make_unique<TSerieLP>("", p);
    EXPECT_TRUE(series_->Carrega()) << series_->errorText();
    return *series_;
  }
  std::unique_ptr<TSerieLP> series_;
};

TEST_F(BarsTest, AFullWeekFoldsIntoOneBarDatedMonday) {
  const Days d = businessDays(kMonday, 5);
  TSerieLP& series = load(
      {lpDay(d[0], 10, 12, 9, 11, 100, 5), lpDay(d[1], 11, 14, 10, 13, 200, 6), lpDay(d[2], 13, 13.5f, 8, 9, 300, 7),
       lpDay(d[3], 9, 10, 8.5f, 9.5f, 400, 8), lpDay(d[4], 9.5f, 11, 9, 10.5f, 500, 9)},
      kWeekly, 1);
  ASSERT_EQ(series.NumItens(), 1);
  const TRegistroDia& bar = *series.Item(1);
  EXPECT_EQ(bar.Valido, 1);
  EXPECT_EQ(bar.Data, kMonday);
  EXPECT_EQ(bar.Abertura, 10);
  EXPECT_EQ(bar.Fechamento, 10.5f);
  EXPECT_EQ(bar.Maximo, 14);
  EXPECT_EQ(bar.Minimo, 8);
  // Volume is summed over the week, 100+200+300+400+500 = 1500, while the trade count below is not
  // summed.
  EXPECT_EQ(bar.Volume, 1500);
  EXPECT_EQ(bar.NumNeg, 5) << "the first day's";
  EXPECT_EQ(series.Periodo(), 5);
  EXPECT_EQ(series.NomeDaPeriodicidade(), "semanal");
}

TEST_F(BarsTest, AMondayHolidayStillDatesTheBar) {
  const Days d = businessDays(kMonday, 10);
  // Only Tuesday and Friday of week one and the last day of week two are quoted, yet each bar
  // still carries its week's Monday as its date.
  TSerieLP& series = load({lpDay(d[1], 11, 14, 10, 13, 200, 6), lpDay(d[4], 9.5f, 11, 9, 10.5f, 500, 9),
                           lpDay(d[9], 1, 2, 0.5f, 1.5f, 7, 3)},
                          kWeekly, 2);
  ASSERT_EQ(itemDates(series), (Days{d[0], d[5]}));
  const TRegistroDia& bar = *series.Item(1);
  EXPECT_EQ(bar.Valido, 1);
  EXPECT_EQ(bar.Abertura, 11) << "Tuesday's";
  EXPECT_EQ(bar.NumNeg, 0) << "Monday's, which had no trades";
  // Volume adds Tuesday's 200 and Friday's 500. The open comes from the first quoted day, but the
  // trade count comes from the unquoted Monday item.
  EXPECT_EQ(bar.Volume, 700);
}

TEST_F(BarsTest, AWeekWithoutQuotesIsAnInvalidBarThatTiraFeriadosRemoves) {
  const Days d = businessDays(kMonday, 15);
  const std::vector<TRegistroLP> records = {lpDay(d[0], 1, 2, 1, 2, 1), lpDay(d[14], 1, 2, 1, 2, 1)};
  // Quotes only in the first and last of three weeks leave the middle bar invalid. With
  // TiraFeriados that bar disappears, and the others keep the Monday dates d[0] and d[10].
  EXPECT_EQ(itemValid(load(records, kWeekly, 3)), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(itemDates(load(records, kWeekly, 3, true)), (Days{d[0], d[10]}));
}

TEST_F(BarsTest, MonthlyBarsStartOnTheSeriesFirstDay) {
  const std::uint16_t start = CodificaData(12, 1, 2000);  // a Wednesday in mid-January
  const Days d = businessDays(start, 40);
  std::vector<TRegistroLP> records;
  for (const auto day : d) records.push_back(lpDay(day, 1, 2, 1, 2, 10));
  TSerieLP& series = load(records, kMonthly, 2);
  // Forty business days from mid-January reach into March, giving three bars. Each day has volume
  // 10, so together the bars hold 400.
  ASSERT_EQ(series.NumItens(), 3);
  EXPECT_EQ(series.Item(1)->Data, SegundaDaSemana(start)) << "the calendar's first day";
  EXPECT_EQ(series.Item(2)->Data, CodificaData(1, 2, 2000));
  EXPECT_EQ(series.Item(3)->Data, CodificaData(1, 3, 2000));
  EXPECT_EQ(series.Item(1)->Volume + series.Item(2)->Volume + series.Item(3)->Volume, 400);
  EXPECT_EQ(series.CodigoDaPeriodicidade(), "mes");
}

// Folding keeps every day's volume and one bar per period, whatever the quotes.
TEST(BarsProperty, FoldingConservesVolumeAndExtremes) {
  // A fixed seed keeps every round reproducible. About 70% of days get a quote with Minimo from 1
  // to 50; the rest carry only a volume.
  std::mt19937 random(20240611);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    SeriesItems series;
    std::uint16_t day = static_cast<std::uint16_t>(kMonday + std::uniform_int_distribution<int>(0, 4)(random));
    const int n = std::uniform_int_distribution<int>(1, 120)(random);
    double volume = 0;
    for (int i = 0; i < n; ++i) {
      TRegistroDia item;
      item.Data = day;
      item.Volume = static_cast<float>(std::uniform_int_distribution<int>(0, 1000)(random));
      if (std::bernoulli_distribution(0.7)(random)) {
        item.Valido = 1;
        item.Minimo = static_cast<float>(std::uniform_int_distribution<int>(1, 50)(random));
        item.Maximo = item.Minimo + static_cast<float>(std::uniform_int_distribution<int>(0, 50)(random));
        item.Abertura = item.Fechamento = item.Minimo;
      }
      volume += item.Volume;
      series.items.push_back(item);
      series.Fatores.push_back(1);
      // Steps from Friday straight to Monday, so only business days are generated.
      day = static_cast<std::uint16_t>(day + (DiaDaSemana(day) == 4 ? 3 : 1));
    }
    for (const std::uint8_t periodicity : {kWeekly, kMonthly}) {
      SeriesItems bars = series;
      foldIntoBars(bars, periodicity);
      // Weekly bars group by the Monday of their week and monthly ones by month; a bar's own date
      // must map to the same key.
      const auto keyOf = [&](std::uint16_t d) {
        return periodicity == kWeekly ? int{SegundaDaSemana(d)} : MesDoDia(d);
      };
      std::map<int, float> highs;
      for (const auto& item : series.items) highs[keyOf(item.Data)] = std::max(highs[keyOf(item.Data)], item.Maximo);
      double summed = 0;
      for (const auto& bar : bars.items) {
        summed += bar.Volume;
        EXPECT_EQ(bar.Maximo, highs[keyOf(bar.Data)]);
        // Quoted days here always have Minimo of at least 1, so a bar should be valid exactly when
        // its high is positive.
        EXPECT_EQ(bar.Valido, bar.Maximo > 0 ? 1 : 0);
      }
      EXPECT_EQ(summed, volume);
      EXPECT_EQ(bars.items.size(), highs.size());
      EXPECT_EQ(bars.Fatores, std::vector<float>(bars.items.size(), 0));
    }
  }
}

}  // namespace
}  // namespace store
