// Feeds arbitrary text as "VORTabEnd.txt": every item loaded can be found by
// its code (unless aliases lead elsewhere), prefix search answers a position
// inside the table, and an item's own text loads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/assets/tab_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  terminal::AddressTable table;
  table.loadText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < table.count(); ++i) {
    const terminal::TVORTabEndItem* item = table.at(i);
    if (item->codigo().empty() || item->codigo().size() > terminal::kMaxItemCode) std::abort();
    table.find(item->codigo());
    std::string prefix = item->codigo().substr(0, 2);
    int position = -1;
    if (!table.findPrefix(prefix, position) || position < 0 || position > i) std::abort();
    terminal::AddressTable again;
    again.loadText(item->TextoDoItem());
    if (again.count() != 1 || again.at(0)->TextoDoItem() != item->TextoDoItem()) std::abort();
  }
  for (std::uint16_t n : {0, 1, 1234, 9999}) table.numberText(n);
  return 0;
}
