/*
 * Shared error handling for byte streams: Falha stores a reason and answers false, and the raising
 * wrappers turn a false Le or Escreve into an EStoreError naming what was moved.
 */
#include "store/series/fluxo.h"

#include "store/store_error.h"

namespace store {

bool TFluxo::Falha(std::string motivo) {
  erro_ = std::move(motivo);
  return false;
}

void TFluxo::LeOuLevanta(void* destino, std::size_t bytes, std::string_view oQue) {
  if (!Le(destino, bytes)) throw EStoreError("Erro de leitura de " + std::string(oQue) + ": " + erro_);
}

void TFluxo::EscreveOuLevanta(const void* origem, std::size_t bytes, std::string_view oQue) {
  if (!Escreve(origem, bytes)) throw EStoreError("Erro de gravação de " + std::string(oQue) + ": " + erro_);
}

}  // namespace store
