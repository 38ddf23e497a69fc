#pragma once
// A stream of raw bytes that objects are stored to and created from. Reads and
// writes answer false with the reason in errorText(); the ...OuLevanta forms raise
// EStoreError naming what was being read or written.
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads exactly `bytes` bytes; false when fewer are left or the read failed.
  virtual bool Le(void* destino, std::size_t bytes) = 0;
  virtual bool Escreve(const void* origem, std::size_t bytes) = 0;
  const std::string& errorText() const { return error_; }

  void readOrThrow(void* destino, std::size_t bytes, std::string_view oQue);
  void writeOrThrow(const void* origem, std::size_t bytes, std::string_view oQue);

 protected:
  bool fail(std::string motivo);
  void clearError() { error_.clear(); }

 private:
  std::string error_;
};

}  // namespace store
