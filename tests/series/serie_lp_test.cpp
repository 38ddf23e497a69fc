/*
 * Checks TSerieLP end to end against LP files written by the shared fixture. The cases cover
 * laying records out as a calendar of business days and the window chosen by NumDias or
 * DiaInicial. They also cover reference counting between Carrega and Libera, and download requests
 * and reloads driven by messages. Further cases cover names, lookups, statistics, the price
 * stream, labels, text export, write-back of edits, and the stored parameter layout. Side effects
 * are observed through the fixture's dialogs, downloads and clipboard records, and through the
 * message queue that pending() drains.
 */
#include "store/series/serie_lp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "tests/series/series_test_support.h"

namespace store {
namespace {

using lptest::businessDays;
using lptest::itemDates;
using lptest::itemValid;
using lptest::kMonday;
using lptest::quote;
using lptest::quotes;
using Days = std::vector<std::uint16_t>;

// Takes every queued message in order and returns them, leaving the queue empty so later checks
// see only new messages.
std::vector<std::uint32_t> pending() {
  std::vector<std::uint32_t> out;
  for (std::uint32_t m = 0; IMsgQueue().take(m);) out.push_back(m);
  return out;
}

class SerieLPTest : public lptest::SeriesTest {};

// The calendar of business days laid over the file's records.
TEST_F(SerieLPTest, LaysRecordsOutAsACalendarOfBusinessDays) {
  const std::uint16_t mon = kMonday, tue = mon + 1, wed = mon + 2, thu = mon + 3, fri = mon + 4, sat = mon + 5;
  // Each case writes records on the listed days and checks the resulting dates and quote flags.
  // The calendar starts on the Monday of the first record's week and fills gaps with unquoted
  // items. Weekend records are hidden, and a limited NumDias keeps the last business days up to
  // the last quoted one.
  struct Case {
    const char* what;
    Days recordDays;
    int numDias;
    bool dropUnquoted;
    Days expectedDays;
    std::vector<int> expectedValid;
  } cases[] = {
      {"a week starting on Tuesday gets its Monday",
       {tue, wed, thu, fri},
       100,
       false,
       {mon, tue, wed, thu, fri},
       {0, 1, 1, 1, 1}},
      {"a holiday is an item without a quote",
       {mon, tue, thu, fri},
       100,
       false,
       {mon, tue, wed, thu, fri},
       {1, 1, 0, 1, 1}},
      {"TiraFeriados removes the holiday", {mon, tue, thu, fri}, 100, true, {mon, tue, thu, fri}, {1, 1, 1, 1}},
      {"a Saturday record is never shown",
       {fri, sat, mon + 7},
       100,
       false,
       {mon, tue, wed, thu, fri, Days::value_type(mon + 7)},
       {0, 0, 0, 0, 1, 1}},
      {"room for 3 holds the last 3 business days",
       {mon, tue, wed, thu, fri, Days::value_type(mon + 7)},
       3,
       false,
       {thu, fri, Days::value_type(mon + 7)},
       {1, 1, 1}},
      {"one bar is the last quoted day", {mon, tue, wed}, 1, false, {wed}, {1}},
      {"a window starting on a holiday keeps it", {mon, wed, thu}, 3, false, {tue, wed, thu}, {0, 1, 1}},
      {"zero room loads nothing", {mon, tue}, 0, false, {}, {}},
      {"negative room without DiaInicial loads nothing", {mon, tue}, -5, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = writeSeries("ABCD4", quotes(c.recordDays));
    auto p = daily(path, c.numDias);
    p.TiraFeriados = c.dropUnquoted;
    TSerieLP series("", p);
    EXPECT_TRUE(series.Carrega()) << series.errorText();
    EXPECT_EQ(itemDates(series), c.expectedDays);
    EXPECT_EQ(itemValid(series), c.expectedValid);
  }
}

TEST_F(SerieLPTest, ACopiedItemCarriesTheWholeRecord) {
  const auto path = writeSeries("ABCD4", {lptest::lpDay(kMonday, 9.5f, 11.25f, 8.5f, 10.75f, 1234, 56)});
  TSerieLP series("", daily(path, 5));
  ASSERT_TRUE(series.Carrega());
  ASSERT_EQ(series.NumItens(), 1);
  const TRegistroDia& item = *series.Item(1);
  EXPECT_EQ(item.Valido, 1);
  EXPECT_EQ(item.Hora, 0);
  EXPECT_EQ(item.Abertura, 9.5f);
  EXPECT_EQ(item.Maximo, 11.25f);
  EXPECT_EQ(item.Minimo, 8.5f);
  EXPECT_EQ(item.Fechamento, 10.75f);
  EXPECT_EQ(item.Volume, 1234.0f);
  EXPECT_EQ(item.NumNeg, 56.0f);
}

// The window is N business days ending at the last quoted record, not about N - 21.
TEST_F(SerieLPTest, ASeriesAskedForNItemsHoldsTheLastNBusinessDays) {
  const Days days = businessDays(kMonday, 300);
  const auto path = writeSeries("ABCD4", quotes(days));
  for (const int n : {1, 21, 22, 100, 299, 300}) {
    SCOPED_TRACE(n);
    TSerieLP series("", daily(path, n));
    ASSERT_TRUE(series.Carrega());
    // For n = 22 the window runs from days[278] to days[299].
    EXPECT_EQ(itemDates(series), Days(days.end() - n, days.end()));
  }
}

TEST_F(SerieLPTest, TheWindowEndsAtTheLastQuotedBusinessDay) {
  const Days days = businessDays(kMonday, 10);
  auto records = quotes(days);
  records.back().Maximo = 0;                                                  // the last record has no quote
  records.push_back(quote(static_cast<std::uint16_t>(days.back() + 1), 50));  // nor is a weekend day shown
  const auto path = writeSeries("ABCD4", records);
  TSerieLP series("", daily(path, 3));
  ASSERT_TRUE(series.Carrega());
  // With days[9] unquoted and the weekend record hidden, the three items are days[6], days[7] and
  // days[8].
  EXPECT_EQ(itemDates(series), Days(days.end() - 4, days.end() - 1));
}

TEST_F(SerieLPTest, FilesWithoutRecordsLoadAsNoItems) {
  struct Case {
    const char* what;
    std::size_t size;
  } cases[] = {{"header only", 1000}, {"969 bytes", 969}, {"999 bytes", 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = writeSeries("EMPTY", {});
    std::filesystem::resize_file(path, c.size);
    TSerieLP series("", daily(path, 10));
    EXPECT_TRUE(series.Carrega()) << series.errorText();
    EXPECT_EQ(series.NumItens(), 0);
    EXPECT_TRUE(dialogs.calls.empty());
  }
}

TEST_F(SerieLPTest, AFileThatDoesNotOpenBeepsAndFails) {
  const auto path = writeSeries("SHORT", {});
  std::filesystem::resize_file(path, 968);
  TSerieLP series("", daily(path, 10));
  EXPECT_FALSE(series.Carrega());
  EXPECT_EQ(series.lastFailure(), LoadFailure::FileNotOpened);
  EXPECT_PRED2(lptest::mentions, series.errorText(), path);
  EXPECT_EQ(series.NumItens(), 0);
  // The failure beeps once through the dialogs and, unlike a missing file, requests no download.
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].what, "beep");
  EXPECT_TRUE(downloads.empty());
}

TEST_F(SerieLPTest, DiaInicialLoadsFromThatDayToToday) {
  setToday(2000, 1, 31);
  const Days days = businessDays(kMonday, 20);  // 3 to 28 January
  const auto path = writeSeries("ABCD4", quotes(days));
  struct Case {
    const char* what;
    std::uint16_t firstDay;
    Days expected;
  } cases[] = {
      {"from the sixth business day", days[5], Days(days.begin() + 5, days.end())},
      {"from a Sunday", static_cast<std::uint16_t>(days[5] - 1), Days(days.begin() + 5, days.end())},
      {"before the file", static_cast<std::uint16_t>(kMonday - 30), days},
      {"after today", static_cast<std::uint16_t>(Hoje + 10), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A negative NumDias lets DiaInicial choose the window.
    auto p = daily(path, -1);
    p.DiaInicial = c.firstDay;
    TSerieLP series("", p);
    EXPECT_TRUE(series.Carrega());
    EXPECT_EQ(itemDates(series), c.expected);
  }
}

TEST_F(SerieLPTest, CarregaAndLiberaCountReferences) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  TSerieLP series("", daily(path, 10));
  // Libera fails when the series was never acquired.
  EXPECT_FALSE(series.Libera());
  EXPECT_TRUE(series.Carrega());
  EXPECT_TRUE(series.Carrega());
  EXPECT_EQ(series.Referencias(), 2);
  // The first Libera only drops a reference; the items are freed when the count reaches zero.
  EXPECT_TRUE(series.Libera());
  EXPECT_EQ(series.NumItens(), 5);
  EXPECT_TRUE(series.Libera());
  EXPECT_EQ(series.NumItens(), 0);
  EXPECT_EQ(series.Referencias(), 0);
}

TEST_F(SerieLPTest, MissingFilesAreRequestedAndLoadWhenTheDownloadsFinish) {
  const auto path = (dir / "ABCD4.LP").string();
  const auto indexer = (dir / "IGPM.LP").string();
  auto p = daily(path, 10);
  p.UsaIndexador = true;
  p.ArquivoIndexador = indexer;
  p.DividePeloIndexador = true;
  TSerieLP series("", p);
  // Both missing files are requested for download, series first. The series stays pending with one
  // reference even though the load failed.
  EXPECT_FALSE(series.Carrega());
  EXPECT_TRUE(series.Pendente());
  EXPECT_EQ(series.lastFailure(), LoadFailure::MissingFiles);
  EXPECT_EQ(series.Referencias(), 1);
  EXPECT_EQ(downloads, (std::vector<std::string>{path, indexer}));
  // Drains whatever the request posted, so the reload message can be checked alone.
  pending();

  writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  // Each DownloadsDone message retries the load. With the indexer still absent, the series stays
  // pending and posts nothing.
  series.TrataIMsg(makeMessage(imsg::DownloadsDone, 0));
  EXPECT_TRUE(series.Pendente()) << "the indexer has not arrived yet";
  EXPECT_TRUE(pending().empty());

  lptest::writeLp(indexer, lptest::LpContent({quote(kMonday, 2)}));
  series.TrataIMsg(makeMessage(imsg::DownloadsDone, 0));
  EXPECT_FALSE(series.Pendente());
  EXPECT_EQ(series.NumItens(), 5);
  // Once both files exist the load succeeds and posts SeriesReloaded with the series' Id, without
  // requesting the files again.
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesReloaded, series.Id())}));
  EXPECT_EQ(downloads.size(), 2u);
}

TEST_F(SerieLPTest, NotificationThirtyReloadsAnAcquiredSeries) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  TSerieLP series("", daily(path, 100));
  // A reload message is ignored while the series holds no reference.
  series.TrataIMsg(makeMessage(imsg::ReloadSeries, 0));
  EXPECT_EQ(series.NumItens(), 0) << "not acquired: nothing to reload";

  series.Carrega();
  series.Carrega();
  writeSeries("ABCD4", quotes(businessDays(kMonday, 8)));
  pending();
  // Reloading rereads the rewritten file, now 8 days long, keeps both references and posts
  // SeriesReloaded.
  series.TrataIMsg(makeMessage(imsg::ReloadSeries, 0));
  EXPECT_EQ(series.NumItens(), 8);
  EXPECT_EQ(series.Referencias(), 2);
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesReloaded, series.Id())}));

  auto weekly = series.parameters();
  weekly.Periodicidade = kWeekly;
  // Reconfiguring to weekly reloads at once: 8 business days from a Monday span two weeks, so
  // there are two bars, with references kept and the description updated.
  series.reconfigure(weekly);
  EXPECT_EQ(series.NumItens(), 2);
  EXPECT_EQ(series.Referencias(), 2);
  EXPECT_EQ(series.Descricao(), "ABCD4 semanal");
}

TEST_F(SerieLPTest, NamesAndPeriodicity) {
  ParametrosDaSerie p;
  p.Arquivo = (dir / "abcd4.lp").string();
  p.ArquivoIndexador = "C:\\LP\\igpm-di.lp";
  p.UsaIndexador = true;
  p.Periodicidade = kMonthly;
  TSerieLP series("", p);
  // The asset name is the file name without its extension, upper-cased. With an indexer, the
  // display name appends the indexer's upper-cased name after a slash.
  EXPECT_EQ(series.NomeDoAtivo(), "ABCD4");
  EXPECT_EQ(series.NomeDeExibicao(), "ABCD4/IGPM-DI");
  EXPECT_EQ(series.Nome(), "ABCD4/IGPM-DI");
  EXPECT_EQ(series.Descricao(), "ABCD4/IGPM-DI mensal");
  EXPECT_EQ(series.CodigoDaPeriodicidade(), "mes");
  EXPECT_EQ(series.IdDoAtivo(), 0);
  EXPECT_EQ(series.EstadoDoAtivo(), -1);

  p.ArquivoIndexador = "a-very-long-indexer-name.lp";
  TSerieLP longName("mine", p);
  // The indexer part is cut to its first 14 characters. A name given to the constructor replaces
  // Nome but not NomeDeExibicao.
  EXPECT_EQ(longName.NomeDeExibicao(), "ABCD4/A-VERY-LONG-IN");
  EXPECT_EQ(longName.Nome(), "mine");
}

TEST_F(SerieLPTest, FindsItemsByDayAndAveragesTheCloses) {
  const std::uint16_t mon = kMonday;
  auto records = quotes({mon, static_cast<std::uint16_t>(mon + 2), static_cast<std::uint16_t>(mon + 3)});
  records[2].Fechamento = 0;  // a quoted day without a close does not count
  const auto path = writeSeries("ABCD4", records);
  TSerieLP series("", daily(path, 10));
  ASSERT_TRUE(series.Carrega());  // Mon, Tue (holiday), Wed, Thu
  // A day before the first item gives 0, and a holiday gives its own unquoted item. Any day after
  // the last item, up to 65535, gives the last index, 4.
  struct Case {
    int day;
    int index;
  } cases[] = {{mon - 1, 0}, {mon, 1}, {mon + 1, 2}, {mon + 3, 4}, {mon + 5, 4}, {65535, 4}};
  for (const auto& c : cases) EXPECT_EQ(series.IndiceDoDia(static_cast<std::uint16_t>(c.day)), c.index) << c.day;
  // Thursday's zero close is left out, so only the two nonzero closes are averaged.
  EXPECT_DOUBLE_EQ(series.Media(), (10.0 + 11.0) / 2);

  TSerieLP emptySeries("", daily(writeSeries("NADA", {}), 10));
  emptySeries.Carrega();
  // With no close to average, Media throws an EStoreError naming the series.
  try {
    emptySeries.Media();
    ADD_FAILURE() << "no exception";
  } catch (const EStoreError& e) {
    EXPECT_STREQ(e.what(), "Série NADA não tem nenhum valor");
  }
}

TEST_F(SerieLPTest, StatisticsSpanTheQuotedItems) {
  const std::uint16_t mon = kMonday;
  std::vector<TRegistroLP> records = {
      lptest::lpDay(static_cast<std::uint16_t>(mon + 1), 10, 12, 9, 11, 500),
      lptest::lpDay(static_cast<std::uint16_t>(mon + 3), 11, 15, 10.5f, 14, 300),
      lptest::lpDay(static_cast<std::uint16_t>(mon + 4), 14, 14.5f, 8, 13, 200),
  };
  TSerieLP series("", daily(writeSeries("ABCD4", records), 10));
  ASSERT_TRUE(series.Carrega());  // Mon (none), Tue, Wed (holiday), Thu, Fri
  const SeriesStatistics e = series.Estatisticas();
  // firstValid and lastValid are item indexes. Monday is item 1 with no record, so the first quote
  // is item 2 and Friday's is item 5. Highest and lowest span all the quoted days' highs and lows.
  EXPECT_EQ(e.firstValid, 2);
  EXPECT_EQ(e.lastValid, 5);
  EXPECT_EQ(e.highest, 15);
  EXPECT_EQ(e.lowest, 8);
  EXPECT_EQ(e.highestVolume, 500);
  EXPECT_EQ(e.lastClose, 13);
  int first = 0;
  EXPECT_TRUE(series.PrimeiroValido(first));
  EXPECT_EQ(first, 2);

  TSerieLP emptySeries("", daily(writeSeries("NADA", {}), 10));
  emptySeries.Carrega();
  // An empty series reports lastValid 0, and PrimeiroValido fails while still setting its argument
  // to 1.
  EXPECT_EQ(emptySeries.Estatisticas().lastValid, 0);
  EXPECT_FALSE(emptySeries.PrimeiroValido(first));
  EXPECT_EQ(first, 1);
}

TEST_F(SerieLPTest, PriceStreamStartsAtTheThirdItemAndTracksBalanceVolume) {
  const Days days = businessDays(kMonday, 6);
  std::vector<TRegistroLP> records = {
      lptest::lpDay(days[0], 1, 2, 0.5f, 1, 10), lptest::lpDay(days[1], 1, 2, 0.5f, 1, 10),
      lptest::lpDay(days[3], 4, 6, 3, 5, 100),   lptest::lpDay(days[4], 5, 7, 4, 6, 40),
      lptest::lpDay(days[5], 6, 6.5f, 2, 3, 25),
  };
  TSerieLP series("", daily(writeSeries("ABCD4", records), 10));
  ASSERT_TRUE(series.Carrega());  // item 3 is a holiday
  // Reinicia starts the stream at item 4, which is the third quoted item because item 3 is a
  // holiday.
  series.Reinicia();
  EXPECT_EQ(series.Cursor(), 4);
  EXPECT_EQ(series.volumeBalance(), 0);
  std::vector<double> prices;
  for (int k = 0; k < 10; ++k) {
    series.ProximoPreco();
    prices.push_back(series.PrecoAtual());
  }
  // The ten prices come five per item: item 4 gives 4, 3, 6, 5, 5 and item 5 gives 5, 4, 7, 6, 6.
  // After them the cursor has moved on to item 6.
  EXPECT_EQ(prices, (std::vector<double>{4, 3, 6, 5, 5, 5, 4, 7, 6, 6}));
  EXPECT_EQ(series.Cursor(), 6);
  EXPECT_EQ(series.volumeBalance(), 40 - 25) << "up on item 5, down on item 6";
  EXPECT_FALSE(series.barsEnded());
  // Avanca past the last item ends the bars without moving the cursor or changing the balance.
  series.Avanca();
  EXPECT_TRUE(series.barsEnded());
  EXPECT_EQ(series.Cursor(), 6);
  EXPECT_EQ(series.volumeBalance(), 40 - 25);
}

TEST_F(SerieLPTest, LabelsMonthsOfDailyAndHalfYearsOfWeeklySeries) {
  const std::uint16_t start = CodificaData(1, 12, 2004);
  const auto path = writeSeries("ABCD4", quotes(businessDays(start, 200)));  // December 2004 to mid-September 2005
  const auto labels = [](TSerieLP& series) {
    std::vector<std::string> out;
    series.IniciaRotulos();
    int position = 0;
    std::string label;
    while (series.ProximoRotulo(position, label)) {
      const bool firstOfMonth =
          position == 1 || MesDoDia(series.Item(position - 1)->Data) != MesDoDia(series.Item(position)->Data);
      // Any label that is not on the first item of a month is marked, so a wrong position shows up
      // in the comparison.
      out.push_back(firstOfMonth ? label : label + " (not on the month's first item)");
    }
    return out;
  };
  auto p = daily(path, 200);
  TSerieLP dailySeries("", p);
  dailySeries.Carrega();
  EXPECT_EQ(labels(dailySeries),
            (std::vector<std::string>{"Dz4", "Ja5", "Fv5", "Mr5", "Ab5", "Ma5", "Jn5", "Jl5", "Ag5", "St5"}));
  p.Periodicidade = kWeekly;
  p.NumDias = 40;
  TSerieLP weekly("", p);
  weekly.Carrega();
  // A weekly series labels only the two half-year starts, and monthly bars get no labels at all.
  EXPECT_EQ(labels(weekly), (std::vector<std::string>{"Ja5", "Jl5"}));
  p.Periodicidade = kMonthly;
  p.NumDias = 9;
  TSerieLP monthly("", p);
  monthly.Carrega();
  EXPECT_EQ(labels(monthly), std::vector<std::string>{});
}

TEST_F(SerieLPTest, TextKeepsTheLast751Items) {
  struct Case {
    int items;
    int firstShown;
  } cases[] = {{751, 1}, {1000, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    const Days days = businessDays(kMonday, c.items);
    TSerieLP series("", daily(writeSeries("ABCD4", quotes(days)), c.items));
    // TextoDaSerie loads the series itself and keeps holding that reference.
    const std::string text = series.TextoDaSerie();
    EXPECT_EQ(series.Referencias(), 1) << "acquired and left acquired";
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_EQ(lines, 751);
    EXPECT_EQ(text.substr(0, 15), "   " + std::to_string(days[c.firstShown - 1]) + ".000000");
    // Lines are joined by CR LF, with none after the last line.
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
  }
}

TEST_F(SerieLPTest, TextLineLayoutAndDecimalComma) {
  TSerieLP series("", daily(writeSeries("ABCD4", {quote(kMonday, 10), quote(kMonday + 1, 12.5f)}), 5));
  series.Carrega();
  // Each line holds the day as a fixed-point number, then four tab-separated prices in exponent
  // form.
  const std::string line1 = "   36528.000000\t 1.100000E+0001\t 8.000000E+0000\t 1.000000E+0001\t 9.000000E+0000\r\n";
  const std::string line2 = "   36529.000000\t 1.350000E+0001\t 1.050000E+0001\t 1.250000E+0001\t 1.150000E+0001";
  EXPECT_EQ(series.TextoDaSerie(), line1 + line2);
  // VirgulaDecimal is a global switch, so it is reset at once to keep other tests on the decimal
  // point.
  VirgulaDecimal = true;
  const std::string withComma = series.TextoDaSerie();
  VirgulaDecimal = false;
  EXPECT_EQ(withComma.substr(0, 32), "   36528,000000\t 1,100000E+0001\t");
}

TEST_F(SerieLPTest, CopiesTheTextOnlyWhenAcquired) {
  TSerieLP series("", daily(writeSeries("ABCD4", {quote(kMonday, 10)}), 5));
  // Copying before Carrega does nothing.
  series.CopiaParaAreaDeTransferencia();
  EXPECT_TRUE(clipboard.texts.empty());
  series.Carrega();
  series.CopiaParaAreaDeTransferencia();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(clipboard.texts[0], series.TextoDaSerie());

  TSerieLP unquoted("", daily(writeSeries("NADA", {}), 5));
  unquoted.Carrega();
  // A series without quotes is not copied; instead it beeps and shows a message captioned WEX.
  unquoted.CopiaParaAreaDeTransferencia();
  EXPECT_EQ(clipboard.texts.size(), 1u);
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].what, "beep");
  EXPECT_EQ(dialogs.calls[1].caption, "WEX");
  EXPECT_EQ(dialogs.calls[1].text, "Série longa demais para ser copiada");
}

TEST_F(SerieLPTest, SavesValidItemsAsTextAndReportsAFileItCouldNotWrite) {
  std::vector<TRegistroLP> records = {lptest::lpDay(kMonday, 9.5f, 11, 8.25f, 10.1f, 1500),
                                      lptest::lpDay(kMonday + 2, 1, 2, 0.5f, 1.5f, 7)};
  TSerieLP series("", daily(writeSeries("ABCD4", records), 5));
  const auto output = (dir / "saida.txt").string();
  // Saving works without Carrega and writes only quoted items, so the unquoted Tuesday is skipped.
  // Each line holds date, time, open, high, low, close and volume.
  ASSERT_TRUE(series.SalvaComoTexto(output)) << series.errorText();
  EXPECT_EQ(lptest::readBytes(output),
            "03/01/2000\t00:00\t9.5\t11\t8.25\t10.1\t1500\r\n05/01/2000\t00:00\t1\t2\t0.5\t1.5\t7\r\n");

  // Writes to saida fail after ten bytes. The save then reports the output path, and the previous
  // file is left whole.
  platform::FileFaults::failWritesAfter("saida", 10);
  EXPECT_FALSE(series.SalvaComoTexto(output));
  EXPECT_PRED2(lptest::mentions, series.errorText(), output);
  platform::FileFaults::clear();
  EXPECT_EQ(lptest::readBytes(output).substr(0, 10), "03/01/2000") << "the old file stays whole";
}

TEST_F(SerieLPTest, EditedDailyPricesAreWrittenBack) {
  const Days days = businessDays(kMonday, 3);
  const auto path = writeSeries("ABCD4", quotes(days));
  TSerieLP series("", daily(path, 10));
  series.Carrega();
  pending();
  TRegistroDia edited = *series.Item(2);
  edited.Maximo = 40;
  edited.Minimo = 30;
  edited.Abertura = 31;
  edited.Fechamento = 35;
  edited.Volume = 1;
  // With the write flag false the edit stays in memory, and the file keeps the original record.
  EXPECT_TRUE(series.AlteraDia(2, edited, false));
  EXPECT_EQ(lptest::readLp(path).records[1], quote(days[1], 11)) << "not written";
  EXPECT_TRUE(series.AlteraDia(2, edited, true)) << series.errorText();
  const auto written = lptest::readLp(path).records[1];
  EXPECT_EQ(written.Maximo, 40);
  EXPECT_EQ(written.Minimo, 30);
  EXPECT_EQ(written.Abertura, 31);
  EXPECT_EQ(written.Fechamento, 35);
  EXPECT_EQ(written.Volume, 100) << "volume is never written back";
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesEdited, series.Id())}));
  // A three-item series has no item 4, so the edit fails.
  EXPECT_FALSE(series.AlteraDia(4, edited, true));

  // Multiplying items 1 to 2 by 2 doubles the closes on file: 10 becomes 20, the edited 35 becomes
  // 70, and item 3's 12 is untouched.
  EXPECT_TRUE(series.MultiplicaPeriodo(1, 2, 2));
  const auto doubled = lptest::readLp(path).records;
  EXPECT_EQ(doubled[0].Fechamento, 20);
  EXPECT_EQ(doubled[1].Fechamento, 70);
  EXPECT_EQ(doubled[2].Fechamento, 12);
}

TEST_F(SerieLPTest, WeeklyBarsAreEditedInMemoryOnly) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 10)));
  const auto before = lptest::readBytes(path);
  auto p = daily(path, 2);
  p.Periodicidade = kWeekly;
  TSerieLP series("", p);
  series.Carrega();
  pending();
  TRegistroDia bar = *series.Item(1);
  bar.Fechamento = 99;
  // Editing a weekly bar succeeds in memory only: the file bytes stay the same and no message is
  // posted.
  EXPECT_TRUE(series.AlteraDia(1, bar, true));
  EXPECT_EQ(series.Item(1)->Fechamento, 99);
  EXPECT_EQ(lptest::readBytes(path), before);
  EXPECT_TRUE(pending().empty());
}

TEST_F(SerieLPTest, StreamsItsParametersAndComesBackUnloaded) {
  ParametrosDaSerie p = daily(writeSeries("ABCD4", quotes(businessDays(kMonday, 5))), -3);
  p.ArquivoIndexador = "/dados/IGPM.LP";
  p.Periodicidade = kWeekly;
  p.TiraFeriados = true;
  p.DiaInicial = 36600;
  p.DividePeloIndexador = true;
  p.Spare = 7;
  TSerieLP original("", p);
  MemoryStream stream;
  original.Store(stream);
  // The encoded parameter block itself is 173 bytes.
  ASSERT_EQ(stream.bytes().size(), 16u + 173u);
  stream.seek(0);
  // A series read back from the stream has the same parameters and name, but it is not loaded and
  // holds no references.
  TSerieLP copy(stream);
  EXPECT_EQ(copy.parameters(), p);
  EXPECT_EQ(copy.Nome(), original.Nome());
  EXPECT_EQ(copy.NumItens(), 0);
  EXPECT_EQ(copy.Referencias(), 0);
}

TEST_F(SerieLPTest, ParametersKeepTheirStoredLayout) {
  ParametrosDaSerie p;
  p.Arquivo = "/lp/AÇÃO.LP";
  p.ArquivoIndexador = "/lp/IGPM.LP";
  p.NumDias = -2;
  p.Periodicidade = kMonthly;
  p.UsaIndexador = true;
  p.TiraFeriados = true;
  p.DiaInicial = 0x1234;
  p.DividePeloIndexador = true;
  p.Spare = 0xAB;
  // Each path is a length byte followed by an 80-byte field padded with zeros, so the indexer's
  // length sits at byte 81 and its text at byte 82. Non-ASCII letters take one byte each, which
  // gives a length of 11.
  const auto b = encodeParameters(p);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 12), std::string("\x0B/lp/A\xC7\xC3O.LP"));
  EXPECT_EQ(b[12], 0) << "unused path bytes are zero";
  EXPECT_EQ(b[81], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 82, 11), "/lp/IGPM.LP");
  EXPECT_EQ((std::vector<int>(b.begin() + 162, b.end())),
            (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF, 2, 1, 1, 0x34, 0x12, 1, 0xAB}));
  EXPECT_EQ(decodeParameters(b), p);

  auto length = b;
  // A length of 81 cannot fit in an 80-byte field, so decoding refuses it.
  length[81] = 81;
  EXPECT_THROW(decodeParameters(length), EStoreError);
}

TEST_F(SerieLPTest, StoreRefusesAPathItWouldHaveToCut) {
  const std::string longName = "/" + std::string(80, 'p') + "/ABCD4.LP";
  ParametrosDaSerie p = daily(longName, 10);
  // The path is 90 characters, more than the 80 a stored field holds. Store throws, naming the
  // path and the limit, and writes nothing.
  TSerieLP series("", p);
  EXPECT_EQ(series.parameters().Arquivo, longName) << "kept whole in memory";
  MemoryStream stream;
  try {
    series.Store(stream);
    ADD_FAILURE() << "no exception";
  } catch (const EStoreError& e) {
    EXPECT_PRED2(lptest::mentions, e.what(), longName);
    EXPECT_PRED2(lptest::mentions, e.what(), "80");
  }
  EXPECT_TRUE(stream.bytes().empty());
}

}  // namespace
}  // namespace store
