#pragma once
// The daily calendar of an LP file: one item per business day, Monday to
// Friday, a copy of the day's record or an item without a quote (Valido 0) for
// a business day without one. Records dated on a Saturday or Sunday are never shown.
#include <string>
#include <vector>

#include "store/lp_records.h"

namespace store {

class TArquivoDeSerie;

// The `capacidade` business days that end at the file's last quoted business
// day, or fewer, from the Monday of the first record's week, when the file
// starts later. No items for a capacity of 0 or less, a file without records,
// or one without any quoted business day. False, with the reason in `error`,
// when a read failed.
bool readDailyCalendar(TArquivoDeSerie& file, int capacity, std::vector<TRegistroDia>& items, std::string& error);

}  // namespace store
