#pragma once
// The values a bulk export can take from each asset's day, in the order of the
// window's check list; columns always follow this order.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "store/lp_records.h"

namespace lpbulk {

enum class ValueItem { Maximo, Minimo, Fechamento, NumNeg, Volume };

inline constexpr std::array<ValueItem, 5> kAllValueItems = {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento,
                                                            ValueItem::NumNeg, ValueItem::Volume};

// The item's text in the check list and in the header ("MAX", ..., "VOL/CTABER").
std::string_view itemText(ValueItem item);
// The command line's name for it: the item text, "VOL" for "VOL/CTABER"; any letter case.
std::optional<ValueItem> itemFromName(std::string_view name);
// The items in check-list order, each once.
std::vector<ValueItem> inItemOrder(const std::vector<ValueItem>& items);
float itemValue(const store::TRegistroLP& record, ValueItem item);

}  // namespace lpbulk
