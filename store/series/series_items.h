#pragma once
// The items of a loaded series with their indexing factors (one per item, 0
// when the series is not indexed or the item lost its quote to indexing).
#include <cstdint>
#include <vector>

#include "store/lp_records.h"

namespace store {

struct SeriesItems {
  std::vector<TRegistroDia> items;
  std::vector<float> Fatores;

  int count() const { return static_cast<int>(items.size()); }
  void clear();
  // Removes the items dated before `day`; the later ones move to the front with their factors.
  void removeBefore(std::uint16_t day);
  // Removes every item without a quote (Valido 0), keeping the others' order and factors.
  void TiraFeriados();
};

}  // namespace store
