#pragma once
// Where a transfer puts the body it receives: rewound before the first byte and
// cut after the last, so a stream that held more keeps no stale tail.
#include <algorithm>
#include <cstddef>
#include <string>

namespace net {

class HttpStream {
 public:
  virtual ~HttpStream() = default;
  virtual bool rewind() = 0;
  // False stops the transfer; errorText() says why.
  virtual bool write(const char* bytes, std::size_t n) = 0;
  // Ends the stream at the current position.
  virtual bool truncate() = 0;
  virtual std::string errorText() const { return {}; }
};

// The body in memory, for small answers and tests.
class MemoryHttpStream : public HttpStream {
 public:
  bool rewind() override {
    position_ = 0;
    return true;
  }
  bool write(const char* bytes, std::size_t n) override {
    bytes_.replace(position_, std::min(n, bytes_.size() - position_), bytes, n);
    position_ += n;
    return true;
  }
  bool truncate() override {
    bytes_.resize(position_);
    return true;
  }
  const std::string& bytes() const { return bytes_; }
  void setBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    position_ = 0;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace net
