#pragma once
// Finding and reading the stretch of an LP file that a load needs, with span
// reads instead of one read per record. Both rely on the file's invariant of
// ascending days, one record per day.
#include <cstdint>
#include <functional>
#include <span>

#include "store/lp_records.h"

namespace store {

class TArquivoDeSerie;

// Scans back from record `ate` for the last record that `aceita`; its number
// (0 when none), or -1 when a read failed (the file's errorText says why).
int lastRecordWhere(TArquivoDeSerie& arquivo, int ate, const std::function<bool(const TRegistroDia&)>& aceita,
                    TRegistroDia& achado);

// Reads the records from the last one dated on or before `dia` (or from the
// first record when none is) up to record `ultimo`, dated `diaDoUltimo`, in one
// span. `primeiro` receives the number of the first record kept, or -1 when the
// read failed. The records live in a buffer of the calling thread that the next
// call reuses.
std::span<const TRegistroDia> readRecordsFrom(TArquivoDeSerie& arquivo, std::uint16_t dia, int ultimo,
                                              std::uint16_t diaDoUltimo, int& primeiro);

}  // namespace store
