#pragma once
// Indexing the daily items of a series by an indexer: every price is brought to
// the indexer's value of the last quoted day (Vref / v), or divided by the
// indexer's value of its own day. Volume and NumNeg are never changed.
#include <cstdint>

namespace store {

class TSerieIndexador;
struct TItensDaSerie;

struct TResultadoDaIndexacao {
  bool Indexada = false;              // false: no indexer value for DiaDeReferencia, items untouched
  std::uint16_t DiaDeReferencia = 0;  // the last quoted day
  double ValorDeReferencia = 0;       // the indexer's value on it (0 when dividing)
};

// Stores each item's factor in Fatores. An item without a quote or without an
// indexer value loses its quote: Valido, its four prices and its factor become 0.
TResultadoDaIndexacao IndexaItens(TItensDaSerie& serie, TSerieIndexador& indexador, bool divide);

}  // namespace store
