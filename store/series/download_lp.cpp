#include "store/series/download_lp.h"

namespace store {
namespace {

TDownloadLP& pedidoInstalado() {
  static TDownloadLP pedido;
  return pedido;
}

}  // namespace

void DownloadLP(const std::string& nomeDoArquivo) {
  if (const auto& pedido = pedidoInstalado()) pedido(nomeDoArquivo);
}

void DefineDownloadLP(TDownloadLP pedido) { pedidoInstalado() = std::move(pedido); }

}  // namespace store
