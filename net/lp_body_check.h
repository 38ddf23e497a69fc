#pragma once
// Whether a downloaded body is a whole LP file, from what its header says and
// its size: a body cut short (or closed early by a server that sent no length)
// and an answer that only starts with the mark are refused before they are
// named. Bytes are fed as they arrive; only the header is kept.
#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

class LpBodyCheck {
 public:
  void reset();
  void add(const char* bytes, std::size_t n);
  std::int64_t size() const { return size_; }
  // Why the body is not a whole LP file; "" when it may be one.
  std::string refusal() const;

 private:
  std::string header_;  // the first bytes, up to the header's size
  std::int64_t size_ = 0;
};

}  // namespace net
