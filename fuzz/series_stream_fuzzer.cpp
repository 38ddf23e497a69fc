// Feeds arbitrary bytes to creating a price series from a stream (its 16-byte
// name, then its 173-byte parameters). A series that was created must store
// itself and come back the same: storing what was read, reading it again and
// storing that gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/series/serie_lp.h"
#include "store/store_error.h"

namespace {

std::string armazena(const store::TSerieLP& serie) {
  store::MemoryStream fluxo;
  serie.Store(fluxo);
  return fluxo.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  store::MemoryStream entrada(std::string(reinterpret_cast<const char*>(dados), tamanho));
  try {
    const store::TSerieLP serie(entrada);
    if (serie.NumItens() != 0 || serie.Referencias() != 0) std::abort();
    const std::string primeira = armazena(serie);
    store::MemoryStream copia(primeira);
    const store::TSerieLP relida(copia);
    if (relida.Parametros() != serie.Parametros() || relida.Nome() != serie.Nome()) std::abort();
    if (armazena(relida) != primeira) std::abort();
  } catch (const store::EStoreError&) {
    // Short streams and over-long fields are refused with a message.
  }
  store::IMsgQueue().clear();
  return 0;
}
