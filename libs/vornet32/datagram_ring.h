#pragma once
// Received datagrams not yet read: 50 slots with a write and a read index, equal
// when empty, so 49 hold datagrams and an arrival into a full ring drops the
// oldest unread one. The receiver thread stores, the caller's thread takes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "libs/vornet32/wire_format.h"

namespace vornet {

class DatagramRing {
 public:
  static constexpr std::size_t kSlots = 50;

  // At most kMaxPayload bytes are kept.
  void store(std::span<const std::uint8_t> payload);
  // Copies the oldest unread datagram into `buffer` (kMaxPayload bytes at least)
  // and answers its length; 0, with the buffer untouched, when none waits.
  std::size_t take(std::uint8_t* buffer);
  std::size_t waiting();

 private:
  struct Slot {
    std::size_t length = 0;
    std::array<std::uint8_t, kMaxPayload> bytes{};
  };
  static std::size_t next(std::size_t index) { return (index + 1) % kSlots; }

  std::mutex mutex_;
  std::array<Slot, kSlots> slots_{};
  std::size_t write_ = 0;
  std::size_t read_ = 0;
};

}  // namespace vornet
