#pragma once
// The five best buy and sell entries of an asset's offer book, as the
// broadcast feed's link fills them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace terminal {

class TAtivoBC;

struct TOfertaDoLivro {
  char lado = '?';
  char segundaLetra = '?';
  std::string texto;
  double preco = 0;
  std::int64_t quantidade = 0;
  std::int32_t corretora = 0;  // the low 16 bits name the broker
  std::array<unsigned char, 21> extra{};
};

class TMiniLivroDeOfertas {
 public:
  // A quote window keeps a book of its own, owned by no asset.
  explicit TMiniLivroDeOfertas(TAtivoBC* owner = nullptr);

  std::array<TOfertaDoLivro, 5> compra;  // side "A"
  std::array<TOfertaDoLivro, 5> venda;   // side "V"
  bool pedido = false;                   // the book request was sent
  std::function<void()> onChange;

  TAtivoBC* owner() const { return owner_; }
  void limpa();
  // The link calls this after filling the entries.
  void mudou() const {
    if (onChange) onChange();
  }

 private:
  TAtivoBC* owner_;
};

}  // namespace terminal
