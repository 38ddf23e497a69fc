#pragma once
// A byte stream held in memory: reads from the position on, writes at the
// position (growing the bytes past their end).
#include <string>

#include "store/series/stream.h"

namespace store {

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  bool Le(void* destino, std::size_t bytes) override;
  bool Escreve(const void* origem, std::size_t bytes) override;

  const std::string& Bytes() const { return bytes_; }
  std::size_t Posicao() const { return posicao_; }
  void seek(std::size_t posicao) { posicao_ = posicao; }

 private:
  std::string bytes_;
  std::size_t posicao_ = 0;
};

}  // namespace store
