#include "store/series/indexing.h"

#include "store/series/serie_indexador.h"
#include "store/series/series_items.h"

namespace store {
namespace {

float vezes(float preco, double fator) { return static_cast<float>(preco * fator); }

void perdeCotacao(TRegistroDia& item, float& fator) {
  // Its prices would otherwise be folded into bars unindexed.
  item.Valido = 0;
  item.Abertura = item.Maximo = item.Minimo = item.Fechamento = 0;
  fator = 0;
}

}  // namespace

IndexingResult indexItems(SeriesItems& serie, TSerieIndexador& indexador, bool divide) {
  IndexingResult resultado;
  if (serie.items.empty()) {
    resultado.indexed = true;
    return resultado;
  }
  std::size_t ultimoCotado = serie.items.size();
  while (ultimoCotado > 1 && serie.items[ultimoCotado - 1].Maximo == 0) --ultimoCotado;
  resultado.referenceDay = serie.items[ultimoCotado - 1].Data;

  indexador.RessetaIndexador();
  if (!divide && !indexador.IndexadorValido(resultado.referenceDay, resultado.referenceValue)) return resultado;

  indexador.RessetaIndexador();
  for (std::size_t i = 0; i < serie.items.size(); ++i) {
    TRegistroDia& item = serie.items[i];
    double v = 0;
    if (item.Maximo == 0 || !indexador.IndexadorValido(item.Data, v)) {
      perdeCotacao(item, serie.Fatores[i]);
      continue;
    }
    const double fator = divide ? 1 / v : resultado.referenceValue / v;
    item.Minimo = vezes(item.Minimo, fator);
    item.Maximo = vezes(item.Maximo, fator);
    item.Abertura = vezes(item.Abertura, fator);
    item.Fechamento = vezes(item.Fechamento, fator);
    serie.Fatores[i] = static_cast<float>(fator);
  }
  resultado.indexed = true;
  return resultado;
}

}  // namespace store
