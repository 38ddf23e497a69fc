// Feeds arbitrary bytes to the indicator registry: the first byte picks the
// class, the rest is its stream. An indicator that was read takes bars without
// touching memory outside its windows, and writes itself back so that reading
// that gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/indicators/indicador.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& names = terminal::classesDeIndicador();
  const auto name = names[data[0] % names.size()];
  store::MemoryStream input(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    const auto indicator = terminal::LeIndicador(name, input);
    if (!indicator) std::abort();
    store::TRegistroDia bar;
    bar.Valido = 1;
    for (int i = 0; i < 40; ++i) {
      bar.Fechamento = static_cast<float>(10 + i % 7);
      bar.Maximo = bar.Fechamento + 1;
      bar.Minimo = bar.Fechamento - 1;
      indicator->AddBar(bar);
      indicator->UpdateBar(bar);
      for (int o = 0; o <= indicator->OutputCount() + 1; ++o) {
        bool ready = false;
        indicator->GetValue(o, ready);
      }
    }
    store::MemoryStream once;
    indicator->WriteToStream(once);
    once.seek(0);
    const auto again = terminal::LeIndicador(name, once);
    store::MemoryStream twice;
    again->WriteToStream(twice);
    if (twice.bytes() != once.bytes()) std::abort();
  } catch (const store::EStoreError&) {
    // Short streams and parameters creation refuses.
  }
  return 0;
}
