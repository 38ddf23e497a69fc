#pragma once
// The asset of the terminal's broadcast feed: it asks the feed for its four
// packets, decodes the packed-decimal fields into its values, and answers the
// computed fields, the best offers and the offer book.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/assets/ativo.h"
#include "terminal/broadcast/broadcast_link.h"
#include "terminal/broadcast/mini_livro_de_ofertas.h"

namespace terminal {

class AddressTable;

class TAtivoBC : public TAtivo, public BroadcastListener {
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

  void TrataDados(int packetNumber) override;

  int numero() const override;
  std::uint8_t numeroAlto() const { return high_; }
  std::uint8_t numeroBaixo() const { return low_; }
  int item() const override { return item_; }
  int packetLayout() const override { return Layout(); }
  double escala() const { return escala_; }
  int expoente() const { return expoente_; }
  int decimaisVistos() const { return decimais_; }
  const std::string& textoData() const { return data_; }
  // Filled by the link: best offers column by column (6 columns x 5 levels),
  // maturity, book.
  std::array<double, 30>& melhoresOfertas() override { return ofertas_; }
  void ofertasMudaram() override { mudou(); }
  void setVencimento(std::uint16_t day) { vencimento_ = day; }
  TMiniLivroDeOfertas& livro() override { return livro_; }
  bool ofertasPedidas() const { return ofertasPedidas_; }

 private:
  // Posts a change once the header has named the asset (offers and book alike).
  void mudou();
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
