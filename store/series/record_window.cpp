#include "store/series/record_window.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace store {
namespace {

// The last record usually qualifies: read it alone, then widen the blocks.
constexpr int kPrimeiroBloco = 1;
constexpr int kSegundoBloco = 64;
constexpr int kMaiorBloco = 4096;

}  // namespace

int lastRecordWhere(TArquivoDeSerie& arquivo, int ate, const std::function<bool(const TRegistroDia&)>& aceita,
                    TRegistroDia& achado) {
  std::vector<TRegistroDia> bloco;
  int tamanho = kPrimeiroBloco;
  for (int fim = ate; fim >= 1;) {
    const int inicio = std::max(1, fim - tamanho + 1);
    const int lidos = arquivo.readDayRecords(inicio, fim - inicio + 1, bloco);
    if (lidos < 0) return -1;
    for (int k = lidos - 1; k >= 0; --k) {
      if (!aceita(bloco[static_cast<std::size_t>(k)])) continue;
      achado = bloco[static_cast<std::size_t>(k)];
      return inicio + k;
    }
    fim = inicio - 1;
    tamanho = std::min(kMaiorBloco, tamanho == kPrimeiroBloco ? kSegundoBloco : tamanho * 2);
  }
  return 0;
}

std::span<const TRegistroDia> readRecordsFrom(TArquivoDeSerie& arquivo, std::uint16_t dia, int ultimo,
                                              std::uint16_t diaDoUltimo, int& primeiro) {
  // Kept between loads: a fresh buffer of a long series' size would be mapped,
  // and page-faulted, anew on every load.
  static thread_local std::vector<TRegistroDia> registros;
  // At most one record per day after `dia`, so the one on or before it is no
  // further back than this.
  primeiro = diaDoUltimo <= dia ? ultimo : std::max(1, ultimo - (diaDoUltimo - dia));
  if (arquivo.readDayRecords(primeiro, ultimo - primeiro + 1, registros) < 0) {
    primeiro = -1;
    return {};
  }
  const auto depois =
      std::find_if(registros.begin(), registros.end(), [dia](const TRegistroDia& r) { return r.Data > dia; });
  if (depois == registros.begin()) return registros;
  const auto desde = std::prev(depois);
  primeiro += static_cast<int>(desde - registros.begin());
  return {desde, registros.end()};
}

}  // namespace store
