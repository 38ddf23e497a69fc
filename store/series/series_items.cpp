/*
 * Removes items from a loaded series while keeping Fatores aligned index for index with items, so
 * each remaining item keeps its own indexing factor.
 */
#include "store/series/series_items.h"

namespace store {
namespace {

// Compacts in place and in order: each kept item and its factor are copied down to slot k, and
// both vectors are then cut to k. Removing B from [A,B,C] gives [A,C]. Both vectors must be the
// same size.
template <typename Remove>
void removeWhere(SeriesItems& series, Remove remove) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < series.items.size(); ++i) {
    if (remove(series.items[i])) continue;
    series.items[k] = series.items[i];
    series.Fatores[k] = series.Fatores[i];
    ++k;
  }
  series.items.resize(k);
  series.Fatores.resize(k);
}

}  // namespace

void SeriesItems::clear() {
  items.clear();
  Fatores.clear();
}

void SeriesItems::removeBefore(std::uint16_t day) {
  removeWhere(*this, [day](const TRegistroDia& item) { return item.Data < day; });
}

void SeriesItems::TiraFeriados() {
  removeWhere(*this, [](const TRegistroDia& item) { return item.Valido == 0; });
}

}  // namespace store
