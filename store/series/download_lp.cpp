#include "store/series/download_lp.h"

namespace store {
namespace {

LpDownloader& pedidoInstalado() {
  static LpDownloader pedido;
  return pedido;
}

}  // namespace

void DownloadLP(const std::string& nomeDoArquivo) {
  if (const auto& pedido = pedidoInstalado()) pedido(nomeDoArquivo);
}

void setLpDownloader(LpDownloader pedido) { pedidoInstalado() = std::move(pedido); }

}  // namespace store
