/*
 * Brings a series' daily prices to an indexer's scale. One lookup fixes the reference value, then
 * one forward pass rewrites every item's prices and its stored factor.
 */
#include "store/series/indexing.h"

#include "store/series/serie_indexador.h"
#include "store/series/series_items.h"

namespace store {
namespace {

float scaled(float price, double factor) { return static_cast<float>(price * factor); }

// Clears the item's validity, its prices and its factor together.
void dropQuote(TRegistroDia& item, float& factor) {
  // Its prices would otherwise be folded into bars unindexed.
  item.Valido = 0;
  item.Abertura = item.Maximo = item.Minimo = item.Fechamento = 0;
  factor = 0;
}

}  // namespace

IndexingResult indexItems(SeriesItems& series, TSerieIndexador& indexer, bool divide) {
  IndexingResult result;
  if (series.items.empty()) {
    result.indexed = true;
    return result;
  }
  std::size_t lastQuoted = series.items.size();
  while (lastQuoted > 1 && series.items[lastQuoted - 1].Maximo == 0) --lastQuoted;
  result.referenceDay = series.items[lastQuoted - 1].Data;

  // The indexer's cursor only advances, so each of the two passes begins with a reset.
  indexer.RessetaIndexador();
  // Only the multiplying mode needs referenceValue. On failure nothing has been modified yet.
  if (!divide && !indexer.IndexadorValido(result.referenceDay, result.referenceValue)) return result;

  indexer.RessetaIndexador();
  for (std::size_t i = 0; i < series.items.size(); ++i) {
    TRegistroDia& item = series.items[i];
    double v = 0;
    if (item.Maximo == 0 || !indexer.IndexadorValido(item.Data, v)) {
      dropQuote(item, series.Fatores[i]);
      continue;
    }
    // referenceValue 200 and v 50 give 4, so a low of 2.5 becomes 10. When dividing, v 50 gives
    // 0.02.
    const double factor = divide ? 1 / v : result.referenceValue / v;
    item.Minimo = scaled(item.Minimo, factor);
    item.Maximo = scaled(item.Maximo, factor);
    item.Abertura = scaled(item.Abertura, factor);
    item.Fechamento = scaled(item.Fechamento, factor);
    series.Fatores[i] = static_cast<float>(factor);
  }
  result.indexed = true;
  return result;
}

}  // namespace store
