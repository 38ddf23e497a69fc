#include "store/series/imsg_queue.h"

namespace store {

void TIMsgQueue::Poe(std::uint32_t mensagem) {
  for (int i = leitura_; i != escrita_; i = proxima(i))
    if (posicoes_[i] == mensagem) return;
  posicoes_[escrita_] = mensagem;
  escrita_ = proxima(escrita_);
  if (escrita_ == leitura_) leitura_ = proxima(leitura_);
}

bool TIMsgQueue::Retira(std::uint32_t& mensagem) {
  if (leitura_ == escrita_) return false;
  mensagem = posicoes_[leitura_];
  leitura_ = proxima(leitura_);
  return true;
}

int TIMsgQueue::Pendentes() const { return (escrita_ - leitura_ + kPosicoes) % kPosicoes; }

void TIMsgQueue::Esvazia() {
  posicoes_.fill(0);
  escrita_ = 0;
  leitura_ = 0;
}

TIMsgQueue& IMsgQueue() {
  static TIMsgQueue fila;
  return fila;
}

}  // namespace store
