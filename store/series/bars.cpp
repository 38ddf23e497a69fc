#include "store/series/bars.h"

#include "store/calendar.h"
#include "store/series/parametros_da_serie.h"
#include "store/series/series_items.h"

namespace store {
namespace {

void acumula(TRegistroDia& barra, const TRegistroDia& item) {
  if (item.Maximo > barra.Maximo) {
    barra.Maximo = item.Maximo;
    barra.Valido = 1;
  }
  if (item.Minimo != 0 && (barra.Minimo == 0 || barra.Minimo > item.Minimo)) barra.Minimo = item.Minimo;
  if (barra.Abertura == 0) barra.Abertura = item.Abertura;
  if (item.Fechamento != 0) barra.Fechamento = item.Fechamento;
  barra.Volume += item.Volume;
}

TRegistroDia barraSemCotacao(const TRegistroDia& item) {
  TRegistroDia barra;
  barra.Data = item.Data;
  return barra;
}

}  // namespace

void foldIntoBars(SeriesItems& serie, std::uint8_t periodicidade) {
  const bool semanal = periodicidade == kWeekly;
  const auto periodo = [semanal](const TRegistroDia& item) {
    return semanal ? int{SegundaDaSemana(item.Data)} : MesDoDia(item.Data);
  };
  // Bars are written over the items already read: k never passes i.
  std::size_t k = 0;
  int periodoAnterior = 0;
  for (std::size_t i = 0; i < serie.items.size(); ++i) {
    const TRegistroDia item = serie.items[i];
    const int periodoDoItem = periodo(item);
    if (i == 0 || periodoDoItem != periodoAnterior) {
      periodoAnterior = periodoDoItem;
      serie.items[k++] = item.Valido ? item : barraSemCotacao(item);
      if (item.Valido) continue;
    }
    acumula(serie.items[k - 1], item);
  }
  serie.items.resize(k);
  serie.Fatores.assign(k, 0);
}

}  // namespace store
