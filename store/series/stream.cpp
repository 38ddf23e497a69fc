#include "store/series/stream.h"

#include "store/store_error.h"

namespace store {

bool Stream::fail(std::string motivo) {
  error_ = std::move(motivo);
  return false;
}

void Stream::readOrThrow(void* destino, std::size_t bytes, std::string_view oQue) {
  if (!Le(destino, bytes)) throw EStoreError("Erro de leitura de " + std::string(oQue) + ": " + error_);
}

void Stream::writeOrThrow(const void* origem, std::size_t bytes, std::string_view oQue) {
  if (!Escreve(origem, bytes)) throw EStoreError("Erro de gravação de " + std::string(oQue) + ": " + error_);
}

}  // namespace store
