#include "store/series/memory_stream.h"

#include <cstring>

namespace store {

bool MemoryStream::Le(void* destino, std::size_t bytes) {
  clearError();
  const std::size_t restantes = posicao_ < bytes_.size() ? bytes_.size() - posicao_ : 0;
  if (bytes > restantes) return fail("fim dos dados (faltam " + std::to_string(bytes - restantes) + " bytes)");
  if (bytes > 0) std::memcpy(destino, bytes_.data() + posicao_, bytes);
  posicao_ += bytes;
  return true;
}

bool MemoryStream::Escreve(const void* origem, std::size_t bytes) {
  clearError();
  if (bytes_.size() < posicao_ + bytes) bytes_.resize(posicao_ + bytes);
  if (bytes > 0) std::memcpy(bytes_.data() + posicao_, origem, bytes);
  posicao_ += bytes;
  return true;
}

}  // namespace store
