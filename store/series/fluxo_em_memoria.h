#pragma once
// A byte stream held in memory: reads from the position on, writes at the
// position (growing the bytes past their end).
#include <string>

#include "store/series/fluxo.h"

namespace store {

class TFluxoEmMemoria : public TFluxo {
 public:
  explicit TFluxoEmMemoria(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  bool Le(void* destino, std::size_t bytes) override;
  bool Escreve(const void* origem, std::size_t bytes) override;

  const std::string& Bytes() const { return bytes_; }
  std::size_t Posicao() const { return posicao_; }
  void Posiciona(std::size_t posicao) { posicao_ = posicao; }

 private:
  std::string bytes_;
  std::size_t posicao_ = 0;
};

}  // namespace store
