#pragma once
// Reads the chosen values of one asset on a run of days from its LP file: one
// binary search for the first day, then span reads, the file open only meanwhile.
#include <cstdint>
#include <span>
#include <string>

#include "apps/lpbulk/value_item.h"

namespace lpbulk {

// `days` ascending. For day i, present[i] becomes 1 when the file has a record of
// that day, and values[i * items.size() + k] the record's value of items[k]; days
// without a record get present[i] = 0. False when the file does not open (every
// day absent), with the reason naming the file in `error`; with no days, only
// that is found out.
bool readAssetDays(const std::string& path, std::span<const std::uint16_t> days, std::span<const ValueItem> items,
                   std::span<float> values, std::span<std::uint8_t> present, std::string& error);

}  // namespace lpbulk
