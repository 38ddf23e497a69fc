#pragma once
// Formulas as named objects of the library: each recomputes on the messages of
// what it reads and announces a new value; the program-wide collection is
// reached through five methods.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "store/series/w_collection.h"
#include "store/series/w_object.h"
#include "terminal/formulas/formula.h"

namespace terminal {

class FormulaHost;

class TWFormula : public store::TWObject {
 public:
  // Named "Form" followed by its number.
  TWFormula(std::string_view texto, FormulaHost* host);
  // The object's record, then the formula's 101 bytes.
  TWFormula(store::Stream& stream, FormulaHost* host);

  void Store(store::Stream& stream) const override;
  void Setup() override;
  // 1 (a quote it reads), 5 (the minute) and 11 (a value it reads): recompute and announce.
  void TrataIMsg(std::uint32_t message) override;

  TFormula& Formula() { return formula_; }
  const TFormula& Formula() const { return formula_; }
  double UltimoValor() const { return ultimoValor_; }

 private:
  void anuncia();
  TFormula formula_;
  double ultimoValor_ = 0;
};

class TWFormColl : public store::TWCollection {
 public:
  explicit TWFormColl(FormulaHost* host) : host_(host) {}
  ~TWFormColl();
  TWFormColl(const TWFormColl&) = delete;
  TWFormColl& operator=(const TWFormColl&) = delete;

  // The new formula's number; 0 when it did not compile.
  std::uint16_t CriaFormula(std::string_view texto);
  // The number; 0 when no formula has it.
  std::uint16_t TrocaFormula(std::uint16_t numero, std::string_view texto);
  void DestroiFormula(std::uint16_t numero);
  // `codigo` the formula's ErroCalculo, -2 for an unknown number; 0 unless the code is 0.
  double FormulaValue(std::uint16_t numero, std::int32_t& codigo) const;
  // Codes 1, 5 and 11 go to every formula; others are ignored.
  void DistribuiMensagem(std::uint32_t message) const;

 private:
  FormulaHost* host_;
  std::map<std::uint16_t, std::unique_ptr<TWFormula>> owned_;
};

}  // namespace terminal
