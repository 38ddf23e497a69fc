#pragma once
// Folding daily items into weekly or monthly bars. A bar is dated by the first
// day of its period in the series, takes that day's NumNeg, the first nonzero
// Abertura, the last nonzero Fechamento, the extremes and the summed Volume; a
// period without any quote is a bar with Valido 0.
#include <cstdint>

namespace store {

struct TItensDaSerie;

// `periodicidade` is kSemanal or kMensal (parametros_da_serie.h); the daily
// factors do not carry into the bars, whose factors are 0.
void AgrupaEmBarras(TItensDaSerie& serie, std::uint8_t periodicidade);

}  // namespace store
