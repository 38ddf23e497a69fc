#pragma once
// The asset of the terminal's broadcast feed: it asks the feed for its four
// packets, decodes the packed-decimal fields into its values, and answers the
// computed fields, the best offers and the offer book.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/ativo.h"
#include "terminal/broadcast_link.h"

namespace terminal {

class AddressTable;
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
  explicit TMiniLivroDeOfertas(TAtivoBC& owner);

  std::array<TOfertaDoLivro, 5> compra;  // side "A"
  std::array<TOfertaDoLivro, 5> venda;   // side "V"
  bool pedido = false;                   // the book request was sent
  std::function<void()> onChange;

  void limpa();
  // The link calls this after filling the entries.
  void mudou() const {
    if (onChange) onChange();
  }

 private:
  TAtivoBC& owner_;
};

class TAtivoBC : public TAtivo {
 public:
  static constexpr std::string_view kClassName = "TAtivoBC";
  static constexpr int kValues = 15;

  // Subscribes and joins the link's assets.
  TAtivoBC(std::string_view code, int layout, std::uint8_t numberHigh, std::uint8_t numberLow, int item,
           BroadcastLink& link, const AddressTable& table);
  // The TAtivo form; number, item and layout from the code's address-table
  // item (the first "$" read as "*").
  TAtivoBC(store::Stream& stream, BroadcastLink& link, const AddressTable& table);
  ~TAtivoBC() override;

  std::string_view className() const override { return kClassName; }
  std::vector<std::uint16_t> listensTo() const override;
  void TrataIMsg(std::uint32_t message) override;
  std::string TextoDosValores() const override;
  std::string TextoSemDados() const override;
  double Valor(int field) const override;
  std::string TextoDoPreco(double x) const override;
  bool Inativo() const override { return !EmUso(); }
  double VolumeDoDia() const override;
  double NegociosDoDia() const override;
  void Assina() override;
  std::string NomeDaFonte() const override { return "Ativo VOR"; }
  int CampoEspecial(std::string_view name) const override;
  double ValorEspecial(int field) const override;
  std::string TextoEspecial(int field) const override;
  bool EhAcao() const override { return Layout() == 1; }

  void TrataDados(int packetNumber);

  int numero() const;
  std::uint8_t numeroAlto() const { return high_; }
  std::uint8_t numeroBaixo() const { return low_; }
  int item() const { return item_; }
  double escala() const { return escala_; }
  int expoente() const { return expoente_; }
  int decimaisVistos() const { return decimais_; }
  const std::string& textoData() const { return data_; }
  // Filled by the link: best offers column by column (6 columns x 5 levels),
  // maturity, book.
  std::array<double, 30>& melhoresOfertas() { return ofertas_; }
  void setVencimento(std::uint16_t day) { vencimento_ = day; }
  TMiniLivroDeOfertas& livro() { return livro_; }
  bool ofertasPedidas() const { return ofertasPedidas_; }

 private:
  void pede(char letter, int item) const;
  void pedeOfertas() const;
  void pedeLivro() const;
  double calculado(int field) const;
  std::string valueText(int i) const;

  BroadcastLink& link_;
  const AddressTable& table_;
  std::uint8_t high_ = 0, low_ = 0;
  int item_ = 0;
  double fatorVolume_ = 1.0;
  double escala_ = 1.0;
  int expoente_ = 0;
  std::array<bool, 4> recebido_{};
  bool cabecalho_ = false;
  std::array<double, 30> ofertas_{};
  int decimais_ = -1;
  mutable bool ofertasPedidas_ = false;
  std::uint16_t vencimento_ = 0;
  mutable TMiniLivroDeOfertas livro_;
  std::string data_;
};

}  // namespace terminal
