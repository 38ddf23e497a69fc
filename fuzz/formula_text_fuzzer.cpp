// Feeds arbitrary text to compiling a formula and, when it compiles, to
// evaluating it. A compiled formula holds a program of at most one byte per
// token and its messages are short; evaluation answers a known code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "store/series/imsg_queue.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/formulas/formula.h"
#include "terminal/host/terminal_host.h"
#include "tests/support/fake_dde_transport.h"

namespace {

terminal::TerminalHost& host() {
  static terminal::TerminalHost* h = [] {
    auto* made = new terminal::TerminalHost("", std::make_unique<terminal::FakeDdeTransport>());
    made->dirLPs = "/nonexistent";
    auto* a =
        static_cast<terminal::TAtivoCalculado*>(made->adiciona(std::make_unique<terminal::TAtivoCalculado>("ABCD4")));
    a->NovoValor(12.5);
    return made;
  }();
  return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  terminal::TFormula formula(text, &host());
  if (formula.InterpretaECalcula()) {
    if (formula.Programa().size() > formula.PegaTexto().size()) std::abort();
    if (formula.ErroCalculo() != 0) std::abort();
  }
  if (formula.Interpretada() && (formula.ErroCalculo() < 0 || formula.ErroCalculo() > 8)) std::abort();
  if (formula.MensagemInterpretacao().size() > 100 || formula.NumTermos() > 31) std::abort();
  store::IMsgQueue().clear();
  return 0;
}
