// Feeds arbitrary bytes to the XlTable parser: a table either parses within
// its 40 cells of at most 30 bytes each, or is refused with its exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/dde/xl_table_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    terminal::TxlTableParser table(std::string_view(reinterpret_cast<const char*>(data), size), {});
    if (table.cellCount() < 1 || table.cellCount() > terminal::TxlTableParser::kMaxCells) std::abort();
    int cells = 0;
    for (const auto* cell = table.Primeira(); cell; cell = table.Proxima(), ++cells) {
      if (cell->value.size() > terminal::TxlTableParser::kMaxCellBytes) std::abort();
      terminal::TxlTableParser::numero(*cell);
    }
    if (cells != table.cellCount()) std::abort();
  } catch (const terminal::EXlTableError&) {}
  return 0;
}
