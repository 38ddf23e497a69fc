/*
 * Removes items from a series in place, keeping Itens and Fatores the same length and index for
 * index.
 */
#include "store/series/itens_da_serie.h"

namespace store {
namespace {

template <typename Remove>
void removeOnde(TItensDaSerie& serie, Remove remove) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < serie.Itens.size(); ++i) {
    if (remove(serie.Itens[i])) continue;
    // Survivors slide down in their original order. Each factor moves with its item so the two
    // vectors stay paired.
    serie.Itens[k] = serie.Itens[i];
    serie.Fatores[k] = serie.Fatores[i];
    ++k;
  }
  // Both vectors are cut to the kept count k.
  serie.Itens.resize(k);
  serie.Fatores.resize(k);
}

}  // namespace

void TItensDaSerie::Limpa() {
  Itens.clear();
  Fatores.clear();
}

void TItensDaSerie::RemoveAntesDe(std::uint16_t dia) {
  removeOnde(*this, [dia](const TRegistroDia& item) { return item.Data < dia; });
}

void TItensDaSerie::TiraFeriados() {
  removeOnde(*this, [](const TRegistroDia& item) { return item.Valido == 0; });
}

}  // namespace store
