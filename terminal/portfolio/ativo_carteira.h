#pragma once
// A portfolio: holdings, cash and a number of quotas; its quote is the value
// of one quota, recomputed whenever a holding's quote changes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/assets/ativo_calculado.h"
#include "terminal/portfolio/papel_de_carteira.h"

namespace terminal {

class PortfolioHost;

namespace subtype {
inline constexpr std::uint8_t Carteira = 7;
}

// Special fields of a portfolio.
inline constexpr int kCampoValTot = 201, kCampoCusPap = 202, kCampoNCotas = 203, kCampoValPap = 204, kCampoCash = 205;

class TAtivoCarteira : public TAtivoCalculado {
 public:
  static constexpr std::string_view kClassName = "TAtivoCarteira";
  // The stream holds at most this many holdings; Opera adds no more.
  static constexpr int kMaxPapeis = 1000;

  TAtivoCarteira(std::string_view code, PortfolioHost& host);
  // The computed asset's form, then the holdings, NCOTAS and CASH. Raises
  // EStoreError "Carteira inválida." for a count outside 0-1000 or short data.
  TAtivoCarteira(store::Stream& stream, PortfolioHost& host);

  void Store(store::Stream& stream) const override;
  // Resolves every holding, then Recalcula.
  void Setup() override;
  // 1 (a holding's quote): that holding's price, then Recalcula.
  void TrataIMsg(std::uint32_t message) override;
  // The asset part of any asset; holdings, cash and quotas of a portfolio.
  void Copia(const TAtivo& other) override;
  bool TemDados() const override { return !Indisponivel(); }
  std::string NomeDaFonte() const override { return "Ativo Carteira"; }
  int CampoEspecial(std::string_view name) const override;
  double ValorEspecial(int field) const override;
  // A holding without a price.
  bool Indisponivel() const override;

  void Recalcula();
  double ValorDaCota() const { return Valor(1); }
  // The operations below answer false with errorText() when refused, nothing
  // changed and nothing logged. An applied one is logged; when the log cannot
  // be written the operation stands and errorText() says why.
  // Kind 0 buys, 1 sells a code the collection accepts.
  bool Opera(int kind, std::string_view code, double price, double quantity, double brokerage);
  // Positive adds, negative withdraws, keeping the quota value.
  bool MovimentaCaixa(double amount);
  // Cash without new quotas; the code (empty or one the collection accepts)
  // is only for the log.
  bool RegistraDividendo(std::string_view code, double amount);
  // Appends a dated entry to the log, creating it with its header when absent;
  // false with errorText() naming the file and the reason.
  bool RegistraOperacao(std::string_view text);
  // DirMisc, the code and ".LOG"; an existing log is found without regard to case.
  std::filesystem::path ArquivoDeLogDaCarteira() const;
  TPapelDeCarteira* PapelDoCodigo(std::string_view code);
  TPapelDeCarteira* PapelDoId(std::uint16_t id);

  std::string_view className() const override { return kClassName; }
  std::vector<std::uint16_t> listensTo() const override;

  std::vector<TPapelDeCarteira> Papeis;
  double NCOTAS = 1.0;
  double VALTOT = 0;
  double VALPAP = 0;
  double CUSPAP = 0;
  double CASH = 0;

  // Our additions, free to change.
  const std::string& errorText() const { return error_; }
  // Whether the asset of `id` is this portfolio or holds it, through any
  // number of portfolios.
  bool chegaAEsta(std::uint16_t id) const;

 private:
  // ResolveAtivo; false, the holding left unresolved, when its asset holds
  // this portfolio.
  bool resolve(TPapelDeCarteira& papel);
  bool refuse(std::string reason);
  // Logs an applied operation: true whether or not the entry was written.
  bool applied(std::string_view entry);

  PortfolioHost& host_;
  std::string error_;
};

}  // namespace terminal
