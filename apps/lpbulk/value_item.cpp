/*
 * Maps the five export items to their check-list text, parses command-line names back to items,
 * sorts a chosen set into check-list order, and reads an item's value from a day's record; the
 * order of kAllValueItems decides both lookup and column order.
 */
#include "apps/lpbulk/value_item.h"

#include <algorithm>

#include "platform/case_fold.h"

namespace lpbulk {

std::string_view itemText(ValueItem item) {
  switch (item) {
    case ValueItem::Maximo: return "MAX";
    case ValueItem::Minimo: return "MIN";
    case ValueItem::Fechamento: return "FECH";
    case ValueItem::NumNeg: return "NNEG";
    case ValueItem::Volume: return "VOL/CTABER";
  }
  return {};
}

std::optional<ValueItem> itemFromName(std::string_view name) {
  // The loop below matches only whole item texts, so "VOL" needs its own test.
  if (platform::equalsIgnoreCase(name, "VOL")) return ValueItem::Volume;
  for (const ValueItem item : kAllValueItems)
    if (platform::equalsIgnoreCase(name, itemText(item))) return item;
  return std::nullopt;
}

std::vector<ValueItem> inItemOrder(const std::vector<ValueItem>& items) {
  std::vector<ValueItem> ordered;
  for (const ValueItem item : kAllValueItems)
    if (std::find(items.begin(), items.end(), item) != items.end()) ordered.push_back(item);
  return ordered;
}

float itemValue(const store::TRegistroLP& record, ValueItem item) {
  switch (item) {
    case ValueItem::Maximo: return record.Maximo;
    case ValueItem::Minimo: return record.Minimo;
    case ValueItem::Fechamento: return record.Fechamento;
    case ValueItem::NumNeg: return record.NumNeg;
    case ValueItem::Volume: return record.Volume;
  }
  return 0;
}

}  // namespace lpbulk
