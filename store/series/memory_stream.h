#pragma once
// A byte stream held in memory: reads from the position on, writes at the
// position (growing the bytes past their end).
#include <string>

#include "store/series/stream.h"

namespace store {

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  bool read(void* target, std::size_t bytes) override;
  bool write(const void* source, std::size_t bytes) override;

  const std::string& bytes() const { return bytes_; }
  std::size_t position() const { return position_; }
  void seek(std::size_t position) { position_ = position; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace store
