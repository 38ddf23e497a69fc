#pragma once
// Indexing the daily items of a series by an indexer: every price is brought to
// the indexer's value of the last quoted day (Vref / v), or divided by the
// indexer's value of its own day. Volume and NumNeg are never changed.
#include <cstdint>

namespace store {

class TSerieIndexador;
struct SeriesItems;

struct IndexingResult {
  bool indexed = false;            // false: no indexer value for referenceDay, items untouched
  std::uint16_t referenceDay = 0;  // the last quoted day
  double referenceValue = 0;       // the indexer's value on it (0 when dividing)
};

// Stores each item's factor in Fatores. An item without a quote or without an
// indexer value loses its quote: Valido, its four prices and its factor become 0.
IndexingResult indexItems(SeriesItems& series, TSerieIndexador& indexer, bool divide);

}  // namespace store
