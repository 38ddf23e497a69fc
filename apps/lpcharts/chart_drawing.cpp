/*
 * Builds a multichart's data without widgets. chartTitles takes the titles from the first series'
 * definition. loadLine loads one series, asks baseOf for the close that reads as 1, and turns
 * every valid item into a point of close divided by that base. It frees the series on each return
 * path and turns a missing base, raised as EStoreError, into false with the message.
 */
#include "apps/lpcharts/chart_drawing.h"

#include <filesystem>

#include "store/series/serie_lp.h"
#include "store/store_error.h"

namespace lpcharts {

ChartTitles chartTitles(const store::ParametrosDaSerie& first, const ChartReference& reference) {
  ChartTitles titles;
  titles.chart = "Fechamentos ";
  titles.chart += first.UsaIndexador
                      ? "indexados com " + std::filesystem::path(first.ArquivoIndexador).filename().string()
                      : "não indexados";
  // In date mode the user's own text appears, e.g. "100% = fech em 10/03/2020".
  titles.valueAxis = reference.average ? "100% = média" : "100% = fech em " + reference.text;
  return titles;
}

double baseOf(const store::TSerieAbstrata& serie, const ChartReference& reference, const std::string& name) {
  if (reference.average) return serie.Media();
  // Items are in day order: the last traded one not after the reference day. A day
  // without trades (holidays kept, a weekend or holiday typed) falls back to the
  // traded day before it.
  double base = 0;
  // Items are numbered from 1. Example: valid closes 10 on day 100, an invalid holiday on day 101,
  // and reference day 101 give base 10.
  for (int i = 1; i <= serie.NumItens(); ++i) {
    const store::TRegistroDia* item = serie.Item(i);
    if (item->Data > reference.day) break;
    if (item->Valido && item->Fechamento != 0) base = item->Fechamento;
  }
  // A zero base also comes when the reference day precedes every item or every earlier close is
  // invalid or zero.
  if (base == 0) throw store::EStoreError("Série " + name + ".LP não tem data anterior ou igual a " + reference.text);
  return base;
}

bool loadLine(const SeriesChoice& choice, const ChartReference& reference, ChartLine& line, std::string& error) {
  store::TSerieLP serie("", choice.definition);
  if (!serie.Carrega()) {
    serie.Libera();
    // Without an error text from the series, the message names its file instead.
    error = "Série " + choice.name +
            " não carregou: " + (serie.errorText().empty() ? choice.definition.Arquivo : serie.errorText());
    return false;
  }
  try {
    line.title = choice.name;
    line.base = baseOf(serie, reference, choice.name);
    line.points.clear();
    line.points.reserve(static_cast<std::size_t>(serie.NumItens()));
    for (int i = 1; i <= serie.NumItens(); ++i) {
      const store::TRegistroDia* item = serie.Item(i);
      // With base 20, a close of 25 becomes 1.25; invalid items give no point.
      if (item->Valido) line.points.push_back({item->Data, item->Fechamento / line.base});
    }
  } catch (const store::EStoreError& e) {
    // Libera runs before each return, so a failed base still frees the series.
    serie.Libera();
    error = e.what();
    return false;
  }
  serie.Libera();
  return true;
}

}  // namespace lpcharts
