#pragma once
// The live assets by Id, so that a quote's address reaches its asset without a
// search: formulas read quotes through it on every evaluation.
#include <cstdint>
#include <vector>

#include "terminal/assets/ativo.h"

namespace terminal {

class AssetIndex {
 public:
  AssetIndex() : byId_(std::size_t{1} << 16, nullptr) {}

  TAtivo* ativo(std::uint16_t id) const { return byId_[id]; }
  void put(std::uint16_t id, TAtivo* asset) { byId_[id] = asset; }

  // Addresses: asset Id in the high half, field index in the low half (0: the
  // asset's default field). Status 0 found, 1 no such asset.
  double ValorDoEndereco(std::uint32_t address, int& status) const {
    const TAtivo* a = ativo(static_cast<std::uint16_t>(address >> 16));
    status = a ? 0 : 1;
    if (!a) return 0;
    const auto field = static_cast<std::uint16_t>(address);
    return a->valorRapido(field == 0 ? a->CampoPadrao() : field);
  }

 private:
  std::vector<TAtivo*> byId_;
};

}  // namespace terminal
