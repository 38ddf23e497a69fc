#pragma once
// A stream of raw bytes that objects are stored to and created from. Reads and
// writes answer false with the reason in errorText(); the ...OrThrow forms raise
// EStoreError naming what was being read or written.
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads exactly `bytes` bytes; false when fewer are left or the read failed.
  virtual bool read(void* target, std::size_t bytes) = 0;
  virtual bool write(const void* source, std::size_t bytes) = 0;
  const std::string& errorText() const { return error_; }

  void readOrThrow(void* target, std::size_t bytes, std::string_view what);
  void writeOrThrow(const void* source, std::size_t bytes, std::string_view what);

 protected:
  bool fail(std::string reason);
  void clearError() { error_.clear(); }

 private:
  std::string error_;
};

}  // namespace store
