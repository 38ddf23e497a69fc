#pragma once
// A notification listener: while it lives, the host hands it every message it
// drains from the queue.
#include <cstdint>
#include <functional>

namespace terminal {

class TerminalHost;

class TWexIMsgDispacher {
 public:
  using Callback = std::function<void(std::uint32_t message)>;

  TWexIMsgDispacher(TerminalHost& host, void* owner, Callback callback);
  ~TWexIMsgDispacher();
  TWexIMsgDispacher(const TWexIMsgDispacher&) = delete;
  TWexIMsgDispacher& operator=(const TWexIMsgDispacher&) = delete;

  void* owner() const { return owner_; }
  void deliver(std::uint32_t message) const {
    if (callback_) callback_(message);
  }

 private:
  TerminalHost& host_;
  void* owner_;
  Callback callback_;
};

}  // namespace terminal
