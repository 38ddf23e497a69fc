/*
 * Reads and writes a string buffer at a movable position.
 */
#include "store/series/memory_stream.h"

#include <cstring>

namespace store {

bool MemoryStream::read(void* target, std::size_t bytes) {
  clearError();
  // A position past the end counts as nothing left rather than wrapping.
  const std::size_t remaining = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  // With 10 bytes at position 8, asking for 4 fails with "faltam 2 bytes" and leaves the position
  // unchanged.
  if (bytes > remaining) return fail("fim dos dados (faltam " + std::to_string(bytes - remaining) + " bytes)");
  if (bytes > 0) std::memcpy(target, bytes_.data() + position_, bytes);
  position_ += bytes;
  return true;
}

bool MemoryStream::write(const void* source, std::size_t bytes) {
  clearError();
  // Writing after a seek past the end zero-fills the gap through resize.
  if (bytes_.size() < position_ + bytes) bytes_.resize(position_ + bytes);
  if (bytes > 0) std::memcpy(bytes_.data() + position_, source, bytes);
  position_ += bytes;
  return true;
}

}  // namespace store
