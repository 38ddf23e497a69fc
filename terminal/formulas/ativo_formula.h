#pragma once
// An asset whose value is a formula over other assets and quote-server values.
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/assets/ativo_calculado.h"
#include "terminal/formulas/formula.h"

namespace terminal {

class FormulaHost;

namespace subtype {
inline constexpr std::uint8_t Formula = 2;
}

class TAtivoFormula : public TAtivoCalculado {
 public:
  static constexpr std::string_view kClassName = "TAtivoFormula";

  TAtivoFormula(std::string_view code, std::string_view texto, FormulaHost& host);
  // The computed asset's form, then the formula's 101 bytes.
  TAtivoFormula(store::Stream& stream, FormulaHost& host);

  void Store(store::Stream& stream) const override;
  void Setup() override;
  // 1 (a quote it reads) and 11 (a value it reads): recompute.
  void TrataIMsg(std::uint32_t message) override;
  bool Indisponivel() const override { return formula_.TemTermoZerado(); }
  // The text without its end marker.
  std::string DescricaoDaBase() const override;

  std::string_view className() const override { return kClassName; }
  std::vector<std::uint16_t> listensTo() const override;

  // A new text, compiled and evaluated at once.
  void PoeFormula(std::string_view texto);
  const TFormula& Formula() const { return formula_; }

 private:
  void calcula();
  TFormula formula_;
};

}  // namespace terminal
