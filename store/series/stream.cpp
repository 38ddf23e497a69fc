/*
 * Records the reason for a failed read or write. The throwing wrappers turn a false answer from a
 * subclass into EStoreError, built from the text that subclass passed to fail.
 */
#include "store/series/stream.h"

#include "store/store_error.h"

namespace store {

bool Stream::fail(std::string reason) {
  error_ = std::move(reason);
  return false;
}

void Stream::readOrThrow(void* target, std::size_t bytes, std::string_view what) {
  // error_ is whatever the subclass's read set through fail, and it may be empty if the read did
  // not set it.
  if (!read(target, bytes)) throw EStoreError("Erro de leitura de " + std::string(what) + ": " + error_);
}

void Stream::writeOrThrow(const void* source, std::size_t bytes, std::string_view what) {
  if (!write(source, bytes)) throw EStoreError("Erro de gravação de " + std::string(what) + ": " + error_);
}

}  // namespace store
