#include "store/series/series_items.h"

namespace store {
namespace {

template <typename Remove>
void removeOnde(SeriesItems& serie, Remove remove) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < serie.items.size(); ++i) {
    if (remove(serie.items[i])) continue;
    serie.items[k] = serie.items[i];
    serie.Fatores[k] = serie.Fatores[i];
    ++k;
  }
  serie.items.resize(k);
  serie.Fatores.resize(k);
}

}  // namespace

void SeriesItems::clear() {
  items.clear();
  Fatores.clear();
}

void SeriesItems::removeBefore(std::uint16_t dia) {
  removeOnde(*this, [dia](const TRegistroDia& item) { return item.Data < dia; });
}

void SeriesItems::TiraFeriados() {
  removeOnde(*this, [](const TRegistroDia& item) { return item.Valido == 0; });
}

}  // namespace store
