/*
 * The ring behind the program-wide notification queue, whose single instance IMsgQueue builds on
 * first use.
 */
#include "store/series/imsg_queue.h"

namespace store {

void TIMsgQueue::post(std::uint32_t message) {
  for (int i = readIndex_; i != writeIndex_; i = next(i))
    if (slots_[i] == message) return;
  slots_[writeIndex_] = message;
  writeIndex_ = next(writeIndex_);
  // The ring just filled, and equal indexes would read as empty, so the oldest pending message is
  // dropped.
  if (writeIndex_ == readIndex_) readIndex_ = next(readIndex_);
}

bool TIMsgQueue::take(std::uint32_t& message) {
  if (readIndex_ == writeIndex_) return false;
  message = slots_[readIndex_];
  readIndex_ = next(readIndex_);
  return true;
}

// Adding kSlots keeps the result non-negative after wrap-around: write 2, read 1000 gives 3
// pending.
int TIMsgQueue::pending() const { return (writeIndex_ - readIndex_ + kSlots) % kSlots; }

void TIMsgQueue::clear() {
  slots_.fill(0);
  writeIndex_ = 0;
  readIndex_ = 0;
}

TIMsgQueue& IMsgQueue() {
  static TIMsgQueue queue;
  return queue;
}

}  // namespace store
