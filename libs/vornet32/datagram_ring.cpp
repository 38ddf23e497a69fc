/*
 * A fixed ring of payload slots behind one mutex, so the receiver thread can store while another
 * thread takes.
 */
#include "libs/vornet32/datagram_ring.h"

#include <algorithm>

namespace vornet {

void DatagramRing::store(std::span<const std::uint8_t> payload) {
  const std::lock_guard lock(mutex_);
  Slot& slot = slots_[write_];
  write_ = next(write_);
  // Write reaching read would read as empty, so the oldest unread slot is dropped.
  if (write_ == read_) read_ = next(read_);
  slot.length = std::min(payload.size(), kMaxPayload);
  std::copy_n(payload.begin(), slot.length, slot.bytes.begin());
}

std::size_t DatagramRing::take(std::uint8_t* buffer) {
  const std::lock_guard lock(mutex_);
  if (write_ == read_) return 0;
  const Slot& slot = slots_[read_];
  read_ = next(read_);
  std::copy_n(slot.bytes.begin(), slot.length, buffer);
  return slot.length;
}

std::size_t DatagramRing::waiting() {
  const std::lock_guard lock(mutex_);
  // Adding kSlots keeps the unsigned difference from wrapping: write 2, read 48 gives (2+50-48)%50
  // = 4.
  return (write_ + kSlots - read_) % kSlots;
}

}  // namespace vornet
