/*
 * Passes Biff2Cells' label, date and number cells to the BIFF2 workbook's writers; a number's
 * notation is not passed on.
 */
#include "xls/sheet_cells.h"

#include "xls/xls_file.h"

namespace xls {

void Biff2Cells::label(int row, int col, std::string_view text) { book_.WriteLabel(row, col, text); }

void Biff2Cells::date(int row, int col, std::uint16_t serial) { book_.WriteDate(row, col, serial); }

void Biff2Cells::number(int row, int col, double value, platform::Notation) { book_.WriteNumber(row, col, value); }

}  // namespace xls
