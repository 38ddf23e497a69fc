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

// Scans back from record `upTo` for the last record that `accepts`; its number
// (0 when none), or -1 when a read failed (the file's errorText says why).
int lastRecordWhere(TArquivoDeSerie& file, int upTo, const std::function<bool(const TRegistroDia&)>& accepts,
                    TRegistroDia& found);

// Reads the records from the last one dated on or before `day` (or from the
// first record when none is) up to record `last`, dated `lastDay`, in one
// span. `first` receives the number of the first record kept, or -1 when the
// read failed. The records live in a buffer of the calling thread that the next
// call reuses.
std::span<const TRegistroDia> readRecordsFrom(TArquivoDeSerie& file, std::uint16_t day, int last, std::uint16_t lastDay,
                                              int& first);

}  // namespace store
