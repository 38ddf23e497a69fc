/*
 * Rescales a series' daily prices by an indexer in two passes over it. The first pass looks up the
 * reference value, and the second rewrites each item and its factor.
 */
#include "store/series/indexacao.h"

#include "store/series/itens_da_serie.h"
#include "store/series/serie_indexador.h"

namespace store {
namespace {

// The product is taken in double and only then narrowed back to the item's float.
float vezes(float preco, double fator) { return static_cast<float>(preco * fator); }

void perdeCotacao(TRegistroDia& item, float& fator) {
  // Its prices would otherwise be folded into bars unindexed.
  item.Valido = 0;
  item.Abertura = item.Maximo = item.Minimo = item.Fechamento = 0;
  fator = 0;
}

}  // namespace

TResultadoDaIndexacao IndexaItens(TItensDaSerie& serie, TSerieIndexador& indexador, bool divide) {
  TResultadoDaIndexacao resultado;
  if (serie.Itens.empty()) {
    resultado.Indexada = true;
    return resultado;
  }
  // Walks back over trailing items with Maximo 0. It stops at the first item, so a series with no
  // quote at all takes the first item's day.
  std::size_t ultimoCotado = serie.Itens.size();
  while (ultimoCotado > 1 && serie.Itens[ultimoCotado - 1].Maximo == 0) --ultimoCotado;
  resultado.DiaDeReferencia = serie.Itens[ultimoCotado - 1].Data;

  // IndexadorValido only moves its cursor forward, so each pass starts from a reset.
  indexador.RessetaIndexador();
  // Dividing needs no reference value, which then stays 0.
  if (!divide && !indexador.IndexadorValido(resultado.DiaDeReferencia, resultado.ValorDeReferencia)) return resultado;

  // The reference lookup left the cursor at the last quoted day, but this pass starts at the first
  // item.
  indexador.RessetaIndexador();
  for (std::size_t i = 0; i < serie.Itens.size(); ++i) {
    TRegistroDia& item = serie.Itens[i];
    double v = 0;
    if (item.Maximo == 0 || !indexador.IndexadorValido(item.Data, v)) {
      perdeCotacao(item, serie.Fatores[i]);
      continue;
    }
    // Vref 200 and v 100 give a factor of 2, so a close of 10 becomes 20. When dividing, v 4 gives
    // 0.25.
    const double fator = divide ? 1 / v : resultado.ValorDeReferencia / v;
    item.Minimo = vezes(item.Minimo, fator);
    item.Maximo = vezes(item.Maximo, fator);
    item.Abertura = vezes(item.Abertura, fator);
    item.Fechamento = vezes(item.Fechamento, fator);
    serie.Fatores[i] = static_cast<float>(fator);
  }
  resultado.Indexada = true;
  return resultado;
}

}  // namespace store
