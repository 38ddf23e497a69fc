#pragma once
// One holding of a portfolio: an asset code, a quantity and an average cost,
// and the asset's current price once its code is resolved.
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

class PortfolioHost;

class TPapelDeCarteira {
 public:
  // IdAtivo from the code (which may create a feed asset), then AtualizaCotacao.
  void ResolveAtivo(PortfolioHost& host);
  // Cotacao from the asset of IdAtivo; kept when there is none.
  void AtualizaCotacao(const PortfolioHost& host);

  double ValorDeMercado() const { return Quantidade * Cotacao; }
  double CustoTotal() const { return Quantidade * CustoMedio; }

  std::uint16_t IdAtivo = 0;
  std::string Codigo;
  double Quantidade = 0;
  double CustoMedio = 0;
  double Cotacao = 0;
};

}  // namespace terminal
