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

std::vector<std::uint32_t> pending() {
  std::vector<std::uint32_t> out;
  for (std::uint32_t m = 0; IMsgQueue().take(m);) out.push_back(m);
  return out;
}

class SerieLPTest : public lptest::SeriesTest {};

// The calendar of business days laid over the file's records.
TEST_F(SerieLPTest, LaysRecordsOutAsACalendarOfBusinessDays) {
  const std::uint16_t mon = kMonday, tue = mon + 1, wed = mon + 2, thu = mon + 3, fri = mon + 4, sat = mon + 5;
  struct Case {
    const char* what;
    Days recordDays;
    int numDias;
    bool tiraFeriados;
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
    p.TiraFeriados = c.tiraFeriados;
    TSerieLP serie("", p);
    EXPECT_TRUE(serie.Carrega()) << serie.errorText();
    EXPECT_EQ(itemDates(serie), c.expectedDays);
    EXPECT_EQ(itemValid(serie), c.expectedValid);
  }
}

TEST_F(SerieLPTest, ACopiedItemCarriesTheWholeRecord) {
  const auto path = writeSeries("ABCD4", {lptest::lpDay(kMonday, 9.5f, 11.25f, 8.5f, 10.75f, 1234, 56)});
  TSerieLP serie("", daily(path, 5));
  ASSERT_TRUE(serie.Carrega());
  ASSERT_EQ(serie.NumItens(), 1);
  const TRegistroDia& item = *serie.Item(1);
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
    TSerieLP serie("", daily(path, n));
    ASSERT_TRUE(serie.Carrega());
    EXPECT_EQ(itemDates(serie), Days(days.end() - n, days.end()));
  }
}

TEST_F(SerieLPTest, TheWindowEndsAtTheLastQuotedBusinessDay) {
  const Days days = businessDays(kMonday, 10);
  auto records = quotes(days);
  records.back().Maximo = 0;                                                  // the last record has no quote
  records.push_back(quote(static_cast<std::uint16_t>(days.back() + 1), 50));  // nor is a weekend day shown
  const auto path = writeSeries("ABCD4", records);
  TSerieLP serie("", daily(path, 3));
  ASSERT_TRUE(serie.Carrega());
  EXPECT_EQ(itemDates(serie), Days(days.end() - 4, days.end() - 1));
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
    TSerieLP serie("", daily(path, 10));
    EXPECT_TRUE(serie.Carrega()) << serie.errorText();
    EXPECT_EQ(serie.NumItens(), 0);
    EXPECT_TRUE(dialogs.calls.empty());
  }
}

TEST_F(SerieLPTest, AFileThatDoesNotOpenBeepsAndFails) {
  const auto path = writeSeries("SHORT", {});
  std::filesystem::resize_file(path, 968);
  TSerieLP serie("", daily(path, 10));
  EXPECT_FALSE(serie.Carrega());
  EXPECT_EQ(serie.lastFailure(), LoadFailure::FileNotOpened);
  EXPECT_PRED2(lptest::mentions, serie.errorText(), path);
  EXPECT_EQ(serie.NumItens(), 0);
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
    std::uint16_t diaInicial;
    Days expected;
  } cases[] = {
      {"from the sixth business day", days[5], Days(days.begin() + 5, days.end())},
      {"from a Sunday", static_cast<std::uint16_t>(days[5] - 1), Days(days.begin() + 5, days.end())},
      {"before the file", static_cast<std::uint16_t>(kMonday - 30), days},
      {"after today", static_cast<std::uint16_t>(Hoje + 10), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = daily(path, -1);
    p.DiaInicial = c.diaInicial;
    TSerieLP serie("", p);
    EXPECT_TRUE(serie.Carrega());
    EXPECT_EQ(itemDates(serie), c.expected);
  }
}

TEST_F(SerieLPTest, CarregaAndLiberaCountReferences) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  TSerieLP serie("", daily(path, 10));
  EXPECT_FALSE(serie.Libera());
  EXPECT_TRUE(serie.Carrega());
  EXPECT_TRUE(serie.Carrega());
  EXPECT_EQ(serie.Referencias(), 2);
  EXPECT_TRUE(serie.Libera());
  EXPECT_EQ(serie.NumItens(), 5);
  EXPECT_TRUE(serie.Libera());
  EXPECT_EQ(serie.NumItens(), 0);
  EXPECT_EQ(serie.Referencias(), 0);
}

TEST_F(SerieLPTest, MissingFilesAreRequestedAndLoadWhenTheDownloadsFinish) {
  const auto path = (dir / "ABCD4.LP").string();
  const auto indexer = (dir / "IGPM.LP").string();
  auto p = daily(path, 10);
  p.UsaIndexador = true;
  p.ArquivoIndexador = indexer;
  p.DividePeloIndexador = true;
  TSerieLP serie("", p);
  EXPECT_FALSE(serie.Carrega());
  EXPECT_TRUE(serie.Pendente());
  EXPECT_EQ(serie.lastFailure(), LoadFailure::MissingFiles);
  EXPECT_EQ(serie.Referencias(), 1);
  EXPECT_EQ(downloads, (std::vector<std::string>{"ABCD4.LP", "IGPM.LP"}));
  pending();

  writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  serie.TrataIMsg(makeMessage(imsg::DownloadsDone, 0));
  EXPECT_TRUE(serie.Pendente()) << "the indexer has not arrived yet";
  EXPECT_TRUE(pending().empty());

  lptest::writeLp(indexer, lptest::LpContent({quote(kMonday, 2)}));
  serie.TrataIMsg(makeMessage(imsg::DownloadsDone, 0));
  EXPECT_FALSE(serie.Pendente());
  EXPECT_EQ(serie.NumItens(), 5);
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesReloaded, serie.Id())}));
  EXPECT_EQ(downloads.size(), 2u);
}

TEST_F(SerieLPTest, NotificationThirtyReloadsAnAcquiredSeries) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 5)));
  TSerieLP serie("", daily(path, 100));
  serie.TrataIMsg(makeMessage(imsg::ReloadSeries, 0));
  EXPECT_EQ(serie.NumItens(), 0) << "not acquired: nothing to reload";

  serie.Carrega();
  serie.Carrega();
  writeSeries("ABCD4", quotes(businessDays(kMonday, 8)));
  pending();
  serie.TrataIMsg(makeMessage(imsg::ReloadSeries, 0));
  EXPECT_EQ(serie.NumItens(), 8);
  EXPECT_EQ(serie.Referencias(), 2);
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesReloaded, serie.Id())}));

  auto semanal = serie.Parametros();
  semanal.Periodicidade = kWeekly;
  serie.Reconfigura(semanal);
  EXPECT_EQ(serie.NumItens(), 2);
  EXPECT_EQ(serie.Referencias(), 2);
  EXPECT_EQ(serie.Descricao(), "ABCD4 semanal");
}

TEST_F(SerieLPTest, NamesAndPeriodicity) {
  ParametrosDaSerie p;
  p.Arquivo = (dir / "abcd4.lp").string();
  p.ArquivoIndexador = "C:\\LP\\igpm-di.lp";
  p.UsaIndexador = true;
  p.Periodicidade = kMonthly;
  TSerieLP serie("", p);
  EXPECT_EQ(serie.NomeDoAtivo(), "ABCD4");
  EXPECT_EQ(serie.NomeDeExibicao(), "ABCD4/IGPM-DI");
  EXPECT_EQ(serie.Nome(), "ABCD4/IGPM-DI");
  EXPECT_EQ(serie.Descricao(), "ABCD4/IGPM-DI mensal");
  EXPECT_EQ(serie.CodigoDaPeriodicidade(), "mes");
  EXPECT_EQ(serie.IdDoAtivo(), 0);
  EXPECT_EQ(serie.EstadoDoAtivo(), -1);

  p.ArquivoIndexador = "a-very-long-indexer-name.lp";
  TSerieLP longo("mine", p);
  EXPECT_EQ(longo.NomeDeExibicao(), "ABCD4/A-VERY-LONG-IN");
  EXPECT_EQ(longo.Nome(), "mine");
}

TEST_F(SerieLPTest, FindsItemsByDayAndAveragesTheCloses) {
  const std::uint16_t mon = kMonday;
  auto records = quotes({mon, static_cast<std::uint16_t>(mon + 2), static_cast<std::uint16_t>(mon + 3)});
  records[2].Fechamento = 0;  // a quoted day without a close does not count
  const auto path = writeSeries("ABCD4", records);
  TSerieLP serie("", daily(path, 10));
  ASSERT_TRUE(serie.Carrega());  // Mon, Tue (holiday), Wed, Thu
  struct Case {
    int day;
    int index;
  } cases[] = {{mon - 1, 0}, {mon, 1}, {mon + 1, 2}, {mon + 3, 4}, {mon + 5, 4}, {65535, 4}};
  for (const auto& c : cases) EXPECT_EQ(serie.IndiceDoDia(static_cast<std::uint16_t>(c.day)), c.index) << c.day;
  EXPECT_DOUBLE_EQ(serie.Media(), (10.0 + 11.0) / 2);

  TSerieLP vazia("", daily(writeSeries("NADA", {}), 10));
  vazia.Carrega();
  try {
    vazia.Media();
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
  TSerieLP serie("", daily(writeSeries("ABCD4", records), 10));
  ASSERT_TRUE(serie.Carrega());  // Mon (none), Tue, Wed (holiday), Thu, Fri
  const SeriesStatistics e = serie.Estatisticas();
  EXPECT_EQ(e.PrimeiroValido, 2);
  EXPECT_EQ(e.UltimoValido, 5);
  EXPECT_EQ(e.Maximo, 15);
  EXPECT_EQ(e.Minimo, 8);
  EXPECT_EQ(e.Volume, 500);
  EXPECT_EQ(e.UltimoFechamento, 13);
  int primeiro = 0;
  EXPECT_TRUE(serie.PrimeiroValido(primeiro));
  EXPECT_EQ(primeiro, 2);

  TSerieLP vazia("", daily(writeSeries("NADA", {}), 10));
  vazia.Carrega();
  EXPECT_EQ(vazia.Estatisticas().UltimoValido, 0);
  EXPECT_FALSE(vazia.PrimeiroValido(primeiro));
  EXPECT_EQ(primeiro, 1);
}

TEST_F(SerieLPTest, PriceStreamStartsAtTheThirdItemAndTracksBalanceVolume) {
  const Days days = businessDays(kMonday, 6);
  std::vector<TRegistroLP> records = {
      lptest::lpDay(days[0], 1, 2, 0.5f, 1, 10), lptest::lpDay(days[1], 1, 2, 0.5f, 1, 10),
      lptest::lpDay(days[3], 4, 6, 3, 5, 100),   lptest::lpDay(days[4], 5, 7, 4, 6, 40),
      lptest::lpDay(days[5], 6, 6.5f, 2, 3, 25),
  };
  TSerieLP serie("", daily(writeSeries("ABCD4", records), 10));
  ASSERT_TRUE(serie.Carrega());  // item 3 is a holiday
  serie.Reinicia();
  EXPECT_EQ(serie.Cursor(), 4);
  EXPECT_EQ(serie.volumeBalance(), 0);
  std::vector<double> prices;
  for (int k = 0; k < 10; ++k) {
    serie.ProximoPreco();
    prices.push_back(serie.PrecoAtual());
  }
  EXPECT_EQ(prices, (std::vector<double>{4, 3, 6, 5, 5, 5, 4, 7, 6, 6}));
  EXPECT_EQ(serie.Cursor(), 6);
  EXPECT_EQ(serie.volumeBalance(), 40 - 25) << "up on item 5, down on item 6";
  EXPECT_FALSE(serie.barsEnded());
  serie.Avanca();
  EXPECT_TRUE(serie.barsEnded());
  EXPECT_EQ(serie.Cursor(), 6);
  EXPECT_EQ(serie.volumeBalance(), 40 - 25);
}

TEST_F(SerieLPTest, LabelsMonthsOfDailyAndHalfYearsOfWeeklySeries) {
  const std::uint16_t start = CodificaData(1, 12, 2004);
  const auto path = writeSeries("ABCD4", quotes(businessDays(start, 200)));  // December 2004 to mid-September 2005
  const auto labels = [](TSerieLP& serie) {
    std::vector<std::string> out;
    serie.IniciaRotulos();
    int posicao = 0;
    std::string rotulo;
    while (serie.ProximoRotulo(posicao, rotulo)) {
      const bool primeiroDoMes =
          posicao == 1 || MesDoDia(serie.Item(posicao - 1)->Data) != MesDoDia(serie.Item(posicao)->Data);
      out.push_back(primeiroDoMes ? rotulo : rotulo + " (not on the month's first item)");
    }
    return out;
  };
  auto p = daily(path, 200);
  TSerieLP diaria("", p);
  diaria.Carrega();
  EXPECT_EQ(labels(diaria),
            (std::vector<std::string>{"Dz4", "Ja5", "Fv5", "Mr5", "Ab5", "Ma5", "Jn5", "Jl5", "Ag5", "St5"}));
  p.Periodicidade = kWeekly;
  p.NumDias = 40;
  TSerieLP semanal("", p);
  semanal.Carrega();
  EXPECT_EQ(labels(semanal), (std::vector<std::string>{"Ja5", "Jl5"}));
  p.Periodicidade = kMonthly;
  p.NumDias = 9;
  TSerieLP mensal("", p);
  mensal.Carrega();
  EXPECT_EQ(labels(mensal), std::vector<std::string>{});
}

TEST_F(SerieLPTest, TextKeepsTheLast751Items) {
  struct Case {
    int items;
    int firstShown;
  } cases[] = {{751, 1}, {1000, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    const Days days = businessDays(kMonday, c.items);
    TSerieLP serie("", daily(writeSeries("ABCD4", quotes(days)), c.items));
    const std::string texto = serie.TextoDaSerie();
    EXPECT_EQ(serie.Referencias(), 1) << "acquired and left acquired";
    const auto lines = std::count(texto.begin(), texto.end(), '\n') + 1;
    EXPECT_EQ(lines, 751);
    EXPECT_EQ(texto.substr(0, 15), "   " + std::to_string(days[c.firstShown - 1]) + ".000000");
    EXPECT_NE(texto.substr(texto.size() - 2), "\r\n");
  }
}

TEST_F(SerieLPTest, TextLineLayoutAndDecimalComma) {
  TSerieLP serie("", daily(writeSeries("ABCD4", {quote(kMonday, 10), quote(kMonday + 1, 12.5f)}), 5));
  serie.Carrega();
  const std::string linha1 = "   36528.000000\t 1.100000E+0001\t 8.000000E+0000\t 1.000000E+0001\t 9.000000E+0000\r\n";
  const std::string linha2 = "   36529.000000\t 1.350000E+0001\t 1.050000E+0001\t 1.250000E+0001\t 1.150000E+0001";
  EXPECT_EQ(serie.TextoDaSerie(), linha1 + linha2);
  VirgulaDecimal = true;
  const std::string comVirgula = serie.TextoDaSerie();
  VirgulaDecimal = false;
  EXPECT_EQ(comVirgula.substr(0, 32), "   36528,000000\t 1,100000E+0001\t");
}

TEST_F(SerieLPTest, CopiesTheTextOnlyWhenAcquired) {
  TSerieLP serie("", daily(writeSeries("ABCD4", {quote(kMonday, 10)}), 5));
  serie.CopiaParaAreaDeTransferencia();
  EXPECT_TRUE(clipboard.texts.empty());
  serie.Carrega();
  serie.CopiaParaAreaDeTransferencia();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(clipboard.texts[0], serie.TextoDaSerie());

  TSerieLP semCotacao("", daily(writeSeries("NADA", {}), 5));
  semCotacao.Carrega();
  semCotacao.CopiaParaAreaDeTransferencia();
  EXPECT_EQ(clipboard.texts.size(), 1u);
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].what, "beep");
  EXPECT_EQ(dialogs.calls[1].caption, "WEX");
  EXPECT_EQ(dialogs.calls[1].text, "Série longa demais para ser copiada");
}

TEST_F(SerieLPTest, SavesValidItemsAsTextAndReportsAFileItCouldNotWrite) {
  std::vector<TRegistroLP> records = {lptest::lpDay(kMonday, 9.5f, 11, 8.25f, 10.1f, 1500),
                                      lptest::lpDay(kMonday + 2, 1, 2, 0.5f, 1.5f, 7)};
  TSerieLP serie("", daily(writeSeries("ABCD4", records), 5));
  const auto saida = (dir / "saida.txt").string();
  ASSERT_TRUE(serie.SalvaComoTexto(saida)) << serie.errorText();
  EXPECT_EQ(lptest::readBytes(saida),
            "03/01/2000\t00:00\t9.5\t11\t8.25\t10.1\t1500\r\n05/01/2000\t00:00\t1\t2\t0.5\t1.5\t7\r\n");

  platform::FileFaults::failWritesAfter("saida", 10);
  EXPECT_FALSE(serie.SalvaComoTexto(saida));
  EXPECT_PRED2(lptest::mentions, serie.errorText(), saida);
  platform::FileFaults::clear();
  EXPECT_EQ(lptest::readBytes(saida).substr(0, 10), "03/01/2000") << "the old file stays whole";
}

TEST_F(SerieLPTest, EditedDailyPricesAreWrittenBack) {
  const Days days = businessDays(kMonday, 3);
  const auto path = writeSeries("ABCD4", quotes(days));
  TSerieLP serie("", daily(path, 10));
  serie.Carrega();
  pending();
  TRegistroDia editado = *serie.Item(2);
  editado.Maximo = 40;
  editado.Minimo = 30;
  editado.Abertura = 31;
  editado.Fechamento = 35;
  editado.Volume = 1;
  EXPECT_TRUE(serie.AlteraDia(2, editado, false));
  EXPECT_EQ(lptest::readLp(path).records[1], quote(days[1], 11)) << "not written";
  EXPECT_TRUE(serie.AlteraDia(2, editado, true)) << serie.errorText();
  const auto gravado = lptest::readLp(path).records[1];
  EXPECT_EQ(gravado.Maximo, 40);
  EXPECT_EQ(gravado.Minimo, 30);
  EXPECT_EQ(gravado.Abertura, 31);
  EXPECT_EQ(gravado.Fechamento, 35);
  EXPECT_EQ(gravado.Volume, 100) << "volume is never written back";
  EXPECT_EQ(pending(), (std::vector<std::uint32_t>{makeMessage(imsg::SeriesEdited, serie.Id())}));
  EXPECT_FALSE(serie.AlteraDia(4, editado, true));

  EXPECT_TRUE(serie.MultiplicaPeriodo(1, 2, 2));
  const auto dobrados = lptest::readLp(path).records;
  EXPECT_EQ(dobrados[0].Fechamento, 20);
  EXPECT_EQ(dobrados[1].Fechamento, 70);
  EXPECT_EQ(dobrados[2].Fechamento, 12);
}

TEST_F(SerieLPTest, WeeklyBarsAreEditedInMemoryOnly) {
  const auto path = writeSeries("ABCD4", quotes(businessDays(kMonday, 10)));
  const auto antes = lptest::readBytes(path);
  auto p = daily(path, 2);
  p.Periodicidade = kWeekly;
  TSerieLP serie("", p);
  serie.Carrega();
  pending();
  TRegistroDia barra = *serie.Item(1);
  barra.Fechamento = 99;
  EXPECT_TRUE(serie.AlteraDia(1, barra, true));
  EXPECT_EQ(serie.Item(1)->Fechamento, 99);
  EXPECT_EQ(lptest::readBytes(path), antes);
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
  MemoryStream fluxo;
  original.Store(fluxo);
  ASSERT_EQ(fluxo.bytes().size(), 16u + 173u);
  fluxo.seek(0);
  TSerieLP copia(fluxo);
  EXPECT_EQ(copia.Parametros(), p);
  EXPECT_EQ(copia.Nome(), original.Nome());
  EXPECT_EQ(copia.NumItens(), 0);
  EXPECT_EQ(copia.Referencias(), 0);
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
  const auto b = encodeParameters(p);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 12), std::string("\x0B/lp/A\xC7\xC3O.LP"));
  EXPECT_EQ(b[12], 0) << "unused path bytes are zero";
  EXPECT_EQ(b[81], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 82, 11), "/lp/IGPM.LP");
  EXPECT_EQ((std::vector<int>(b.begin() + 162, b.end())),
            (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF, 2, 1, 1, 0x34, 0x12, 1, 0xAB}));
  EXPECT_EQ(decodeParameters(b), p);

  auto comprimento = b;
  comprimento[81] = 81;
  EXPECT_THROW(decodeParameters(comprimento), EStoreError);
}

TEST_F(SerieLPTest, StoreRefusesAPathItWouldHaveToCut) {
  const std::string longo = "/" + std::string(80, 'p') + "/ABCD4.LP";
  ParametrosDaSerie p = daily(longo, 10);
  TSerieLP serie("", p);
  EXPECT_EQ(serie.Parametros().Arquivo, longo) << "kept whole in memory";
  MemoryStream fluxo;
  try {
    serie.Store(fluxo);
    ADD_FAILURE() << "no exception";
  } catch (const EStoreError& e) {
    EXPECT_PRED2(lptest::mentions, e.what(), longo);
    EXPECT_PRED2(lptest::mentions, e.what(), "80");
  }
  EXPECT_TRUE(fluxo.bytes().empty());
}

}  // namespace
}  // namespace store
