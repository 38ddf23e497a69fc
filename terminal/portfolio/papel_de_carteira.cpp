/*
 * Resolves a holding's code to an asset Id through the host and takes that asset's
 * PrecoDeReferencia; Id 0 or no asset leaves Cotacao unchanged.
 */
#include "terminal/portfolio/papel_de_carteira.h"

#include "terminal/assets/ativo.h"
#include "terminal/portfolio/portfolio_host.h"

namespace terminal {

void TPapelDeCarteira::ResolveAtivo(PortfolioHost& host) {
  IdAtivo = host.IdDoCodigo(Codigo);
  AtualizaCotacao(host);
}

void TPapelDeCarteira::AtualizaCotacao(const PortfolioHost& host) {
  if (IdAtivo == 0) return;
  if (const TAtivo* a = host.ativo(IdAtivo)) Cotacao = PrecoDeReferencia(*a);
}

}  // namespace terminal
