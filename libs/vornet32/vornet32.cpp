// The library's C face: five exports over one DatagramService per process.
#include "libs/vornet32/vornet32.h"

#include <cstdio>
#include <string>

#include "libs/vornet32/datagram_service.h"

namespace {

constexpr int32_t kVersion = 300;

// Lives from load to unload or process exit. A caller that never terminated
// gets its group left here, with one line to say so.
struct Library {
  vornet::DatagramService service;

  ~Library() {
    if (!service.active()) return;
    const auto name = service.name();
    std::string text(name.begin(), name.end());
    text.erase(text.find_last_not_of(' ') + 1);
    std::fprintf(stderr, "vornet32: biblioteca descarregada sem TerminaVORNet; o nome \"%s\" deixa o grupo\n",
                 text.c_str());
    service.stop();
  }
} g_library;

}  // namespace

extern "C" {

bool InicializaVORNet(const unsigned char* nome) {
  if (nome == nullptr) return false;
  return g_library.service.start(vornet::groupName(nome));
}

uint8_t MandaDatagramaVORNet(const void* buffer, int32_t tamanho) {
  const auto length = static_cast<uint16_t>(tamanho);  // the low 16 bits are the length
  return g_library.service.send(static_cast<const std::uint8_t*>(buffer), length);
}

void LeDatagramaVORNet(void* buffer, int32_t* tamanho) {
  if (tamanho == nullptr) return;
  // Without a buffer nothing can be handed over, so the datagram waits for a real read.
  *tamanho = buffer == nullptr ? 0 : static_cast<int32_t>(g_library.service.read(static_cast<std::uint8_t*>(buffer)));
}

void TerminaVORNet(void) { g_library.service.stop(); }

int32_t ChecaVersao(void) { return kVersion; }

}  // extern "C"
