/*
 * Each book entry gets its side letter at construction, 'A' buy and 'V' sell. limpa zeroes price,
 * quantity and broker but keeps those letters.
 */
#include "terminal/broadcast/mini_livro_de_ofertas.h"

namespace terminal {

TMiniLivroDeOfertas::TMiniLivroDeOfertas(TAtivoBC* owner) : owner_(owner) {
  for (auto& e : compra) e.lado = 'A';
  for (auto& e : venda) e.lado = 'V';
}

void TMiniLivroDeOfertas::limpa() {
  for (auto* side : {&compra, &venda})
    for (auto& e : *side) e.preco = 0, e.quantidade = 0, e.corretora = 0;
}

}  // namespace terminal
