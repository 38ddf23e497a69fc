#pragma once
// A stream of raw bytes that objects are stored to and created from. Reads and
// writes answer false with the reason in Erro(); the ...OuLevanta forms raise
// EStoreError naming what was being read or written.
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

class TFluxo {
 public:
  virtual ~TFluxo() = default;
  // Reads exactly `bytes` bytes; false when fewer are left or the read failed.
  virtual bool Le(void* destino, std::size_t bytes) = 0;
  virtual bool Escreve(const void* origem, std::size_t bytes) = 0;
  const std::string& Erro() const { return erro_; }

  void LeOuLevanta(void* destino, std::size_t bytes, std::string_view oQue);
  void EscreveOuLevanta(const void* origem, std::size_t bytes, std::string_view oQue);

 protected:
  bool Falha(std::string motivo);
  void LimpaErro() { erro_.clear(); }

 private:
  std::string erro_;
};

}  // namespace store
