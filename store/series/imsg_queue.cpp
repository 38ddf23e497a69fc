#include "store/series/imsg_queue.h"

namespace store {

void TIMsgQueue::post(std::uint32_t mensagem) {
  for (int i = readIndex_; i != writeIndex_; i = next(i))
    if (slots_[i] == mensagem) return;
  slots_[writeIndex_] = mensagem;
  writeIndex_ = next(writeIndex_);
  if (writeIndex_ == readIndex_) readIndex_ = next(readIndex_);
}

bool TIMsgQueue::take(std::uint32_t& mensagem) {
  if (readIndex_ == writeIndex_) return false;
  mensagem = slots_[readIndex_];
  readIndex_ = next(readIndex_);
  return true;
}

int TIMsgQueue::pending() const { return (writeIndex_ - readIndex_ + kSlots) % kSlots; }

void TIMsgQueue::Esvazia() {
  slots_.fill(0);
  writeIndex_ = 0;
  readIndex_ = 0;
}

TIMsgQueue& IMsgQueue() {
  static TIMsgQueue fila;
  return fila;
}

}  // namespace store
