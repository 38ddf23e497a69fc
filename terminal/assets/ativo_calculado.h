#pragma once
// An asset whose values a formula or portfolio computes: each new last price
// updates high, low, opening and variation of the day.
#include <cstdint>

#include "terminal/assets/ativo.h"

namespace terminal {

class TAtivoCalculado : public TAtivo {
 public:
  explicit TAtivoCalculado(std::string_view code);
  // The TAtivo form, then the day and every value.
  explicit TAtivoCalculado(store::Stream& stream);

  void Store(store::Stream& stream) const override;
  void Setup() override;

  std::string_view className() const override { return "TAtivoCalculado"; }
  virtual bool Indisponivel() const { return false; }
  void NovoValor(double x);

  std::uint16_t dia() const { return dia_; }

 private:
  // Starts the day when the stored day is not today.
  void viraODia();

  std::uint16_t dia_ = 0;
};

}  // namespace terminal
