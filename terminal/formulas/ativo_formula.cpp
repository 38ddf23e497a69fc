/*
 * Wraps a TFormula in a computed asset whose value is the formula's result. The constructors only
 * store the text; Setup and PoeFormula compile and evaluate it, and change messages trigger a new
 * evaluation. A value is published through NovoValor only after an evaluation that set no error.
 */
#include "terminal/formulas/ativo_formula.h"

#include "store/series/imsg_queue.h"
#include "terminal/assets/terminal_codes.h"

namespace terminal {

TAtivoFormula::TAtivoFormula(std::string_view code, std::string_view texto, FormulaHost& host)
    : TAtivoCalculado(code), formula_(texto, &host) {
  setSubtype(subtype::Formula);
}

TAtivoFormula::TAtivoFormula(store::Stream& stream, FormulaHost& host)
    : TAtivoCalculado(stream), formula_(stream, &host) {
  setSubtype(subtype::Formula);
}

void TAtivoFormula::Store(store::Stream& stream) const {
  TAtivoCalculado::Store(stream);
  formula_.Store(stream);
}

void TAtivoFormula::calcula() {
  // When evaluation failed, the asset is given no new value and keeps whatever it held.
  if (formula_.ErroCalculo() == 0) NovoValor(formula_.Valor());
}

void TAtivoFormula::Setup() {
  TAtivoCalculado::Setup();
  formula_.InterpretaECalcula();
  calcula();
}

void TAtivoFormula::PoeFormula(std::string_view texto) {
  formula_.PoeTexto(texto);
  formula_.InterpretaECalcula();
  calcula();
}

std::vector<std::uint16_t> TAtivoFormula::listensTo() const { return {store::imsg::AssetChanged, imsg::DdeVarChanged}; }

void TAtivoFormula::TrataIMsg(std::uint32_t message) {
  const std::uint16_t code = store::messageCode(message);
  // Its own announcements would feed it forever.
  if (!formula_.Interpretada() || (code == store::imsg::AssetChanged && store::messageId(message) == Id())) return;
  // The formula is recomputed only when the changed quote or DDE variable is one of its own terms;
  // all other changes are ignored.
  if ((code == store::imsg::AssetChanged && formula_.UsaCotacao(message)) ||
      (code == imsg::DdeVarChanged && formula_.UsaVarDDE(message))) {
    formula_.CalculaSeInterpretada();
    calcula();
  }
}

std::string TAtivoFormula::DescricaoDaBase() const {
  std::string text = formula_.PegaTexto();
  // An empty text stays empty; otherwise only a trailing '~' is removed.
  if (!text.empty() && text.back() == '~') text.pop_back();
  return text;
}

}  // namespace terminal
