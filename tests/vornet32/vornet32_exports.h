#pragma once
// The five exports of the built libvornet32.so, found with dlopen and dlsym as
// the terminal finds them, and small helpers over them for tests.
#include <dlfcn.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libs/vornet32/vornet32.h"

namespace lptest {

class Vornet32 {
  void* handle_;  // first: the lookups below need it

 public:
  Vornet32() : handle_(dlopen(VORNET32_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
  }
  Vornet32(const Vornet32&) = delete;
  Vornet32& operator=(const Vornet32&) = delete;

  decltype(&InicializaVORNet) inicializa = lookup<decltype(&InicializaVORNet)>("InicializaVORNet");
  decltype(&MandaDatagramaVORNet) manda = lookup<decltype(&MandaDatagramaVORNet)>("MandaDatagramaVORNet");
  decltype(&LeDatagramaVORNet) le = lookup<decltype(&LeDatagramaVORNet)>("LeDatagramaVORNet");
  decltype(&TerminaVORNet) termina = lookup<decltype(&TerminaVORNet)>("TerminaVORNet");
  decltype(&ChecaVersao) checaVersao = lookup<decltype(&ChecaVersao)>("ChecaVersao");

  bool join(const std::string& name) const {
    std::vector<unsigned char> nome{static_cast<unsigned char>(name.size())};
    nome.insert(nome.end(), name.begin(), name.end());
    return inicializa(nome.data());
  }
  uint8_t send(const std::string& bytes) const { return manda(bytes.data(), static_cast<int32_t>(bytes.size())); }
  // The next datagram waiting; empty when none.
  std::string read() const {
    char buffer[800];
    int32_t length = 0;
    le(buffer, &length);
    return std::string(buffer, static_cast<std::size_t>(length));
  }
  // The next datagram, waiting for it a while; empty when none came.
  std::string nextDatagram() const {
    for (int tries = 0; tries < 2000; ++tries) {
      if (auto datagram = read(); !datagram.empty()) return datagram;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
  }

 private:
  template <typename Function>
  Function lookup(const char* name) {
    void* symbol = dlsym(handle_, name);
    if (!symbol) throw std::runtime_error(std::string("no export ") + name);
    return reinterpret_cast<Function>(symbol);
  }
};

}  // namespace lptest
