#pragma once
// Folding daily items into weekly or monthly bars. A bar is dated by the first
// day of its period in the series, takes that day's NumNeg, the first nonzero
// Abertura, the last nonzero Fechamento, the extremes and the summed Volume; a
// period without any quote is a bar with Valido 0.
#include <cstdint>

namespace store {

struct SeriesItems;

// `periodicity` is kWeekly or kMonthly (parametros_da_serie.h); the daily
// factors do not carry into the bars, whose factors are 0.
void foldIntoBars(SeriesItems& series, std::uint8_t periodicity);

}  // namespace store
