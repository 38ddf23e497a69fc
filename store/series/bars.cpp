/*
 * Folds a series' daily items, in place, into one bar per week or per month. Each item whose
 * period differs from the previous item's opens a new bar, and accumulate merges every later item
 * of that period into the bar.
 */
#include "store/series/bars.h"

#include "store/calendar.h"
#include "store/series/parametros_da_serie.h"
#include "store/series/series_items.h"

namespace store {
namespace {

void accumulate(TRegistroDia& bar, const TRegistroDia& item) {
  if (item.Maximo > bar.Maximo) {
    bar.Maximo = item.Maximo;
    bar.Valido = 1;
  }
  // A zero minimum means no quote, so it never wins.
  if (item.Minimo != 0 && (bar.Minimo == 0 || bar.Minimo > item.Minimo)) bar.Minimo = item.Minimo;
  if (bar.Abertura == 0) bar.Abertura = item.Abertura;
  if (item.Fechamento != 0) bar.Fechamento = item.Fechamento;
  bar.Volume += item.Volume;
}

TRegistroDia unquotedBar(const TRegistroDia& item) {
  TRegistroDia bar;
  bar.Data = item.Data;
  return bar;
}

}  // namespace

void foldIntoBars(SeriesItems& series, std::uint8_t periodicity) {
  const bool weekly = periodicity == kWeekly;
  const auto periodOfItem = [weekly](const TRegistroDia& item) {
    return weekly ? int{SegundaDaSemana(item.Data)} : MesDoDia(item.Data);
  };
  // Bars are written over the items already read: k never passes i.
  std::size_t k = 0;
  int previousPeriod = 0;
  for (std::size_t i = 0; i < series.items.size(); ++i) {
    const TRegistroDia item = series.items[i];
    const int itemPeriod = periodOfItem(item);
    if (i == 0 || itemPeriod != previousPeriod) {
      previousPeriod = itemPeriod;
      // An unquoted opener leaves a blank bar dated by that item, then falls through so that its
      // own values still accumulate.
      series.items[k++] = item.Valido ? item : unquotedBar(item);
      if (item.Valido) continue;
    }
    accumulate(series.items[k - 1], item);
  }
  series.items.resize(k);
  // Each bar's factor is reset to 0.
  series.Fatores.assign(k, 0);
}

}  // namespace store
