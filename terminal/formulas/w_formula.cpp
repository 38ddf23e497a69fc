/*
 * Wraps each compiled formula as a library object and keeps the program's set of them. A TWFormula
 * compiles and computes on Setup, then recomputes when a message names a quote or variable it
 * reads, or the minute changes, and posts FormulaChanged only when a successful result differs
 * from the last one announced. TWFormColl owns the objects in a map keyed by Id and passes only
 * those three message codes on to its members.
 */
#include "terminal/formulas/w_formula.h"

#include <string>

#include "store/series/imsg_queue.h"
#include "terminal/assets/terminal_codes.h"

namespace terminal {

TWFormula::TWFormula(std::string_view texto, FormulaHost* host) : TWObject("Form"), formula_(texto, host) {
  setNome("Form" + std::to_string(Id()));
}

TWFormula::TWFormula(store::Stream& stream, FormulaHost* host) : TWObject(stream), formula_(stream, host) {}

void TWFormula::Store(store::Stream& stream) const {
  TWObject::Store(stream);
  formula_.Store(stream);
}

void TWFormula::Setup() {
  TWObject::Setup();
  formula_.InterpretaECalcula();
  anuncia();
}

void TWFormula::anuncia() {
  // ultimoValor_ starts at 0, so a formula whose first successful result is 0 announces nothing,
  // and a failed calculation never announces.
  if (formula_.ErroCalculo() != 0 || formula_.Valor() == ultimoValor_) return;
  ultimoValor_ = formula_.Valor();
  PoeIMsg(imsg::FormulaChanged);
}

void TWFormula::TrataIMsg(std::uint32_t message) {
  // A formula that did not compile ignores every message; a minute change recomputes any compiled
  // formula.
  if (!formula_.Interpretada()) return;
  const std::uint16_t code = store::messageCode(message);
  if ((code == store::imsg::AssetChanged && formula_.UsaCotacao(message)) || code == store::imsg::MinuteChanged ||
      (code == imsg::DdeVarChanged && formula_.UsaVarDDE(message))) {
    formula_.CalculaSeInterpretada();
    anuncia();
  }
}

TWFormColl::~TWFormColl() {
  // Each formula leaves the base collection before the map destroys it.
  for (auto& [number, formula] : owned_) Remove(formula.get());
}

std::uint16_t TWFormColl::CriaFormula(std::string_view texto) {
  auto formula = std::make_unique<TWFormula>(texto, host_);
  formula->Setup();
  // A formula that fails to compile, or that the collection refuses, is destroyed with the
  // unique_ptr and the caller gets 0.
  if (!formula->Formula().Interpretada() || !Adiciona(formula.get())) return 0;
  const std::uint16_t number = formula->Id();
  owned_[number] = std::move(formula);
  return number;
}

std::uint16_t TWFormColl::TrocaFormula(std::uint16_t numero, std::string_view texto) {
  const auto f = owned_.find(numero);
  if (f == owned_.end()) return 0;
  // The number is kept and returned whether or not the new text compiles; FormulaValue's code
  // shows the outcome.
  f->second->Formula().PoeTexto(texto);
  f->second->Formula().InterpretaECalcula();
  return numero;
}

void TWFormColl::DestroiFormula(std::uint16_t numero) {
  const auto f = owned_.find(numero);
  if (f == owned_.end()) return;
  // Removed from the collection before erase destroys the object.
  Remove(f->second.get());
  owned_.erase(f);
}

double TWFormColl::FormulaValue(std::uint16_t numero, std::int32_t& codigo) const {
  const auto f = owned_.find(numero);
  if (f == owned_.end()) {
    codigo = -2;
    return 0;
  }
  codigo = f->second->Formula().ErroCalculo();
  return codigo == 0 ? f->second->Formula().Valor() : 0;
}

void TWFormColl::DistribuiMensagem(std::uint32_t message) const {
  const std::uint16_t code = store::messageCode(message);
  if (code == store::imsg::AssetChanged || code == store::imsg::MinuteChanged || code == imsg::DdeVarChanged)
    TWCollection::DistribuiMensagem(message);
}

}  // namespace terminal
