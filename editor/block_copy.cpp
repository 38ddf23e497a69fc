/*
 * Builds the clipboard text for a selected grid block. The columns are first clamped to the grid.
 * A single cell gives its trimmed text alone. Any other block gives a title line and then one
 * tab-separated line per data row, and the copy is refused once the text comes close to
 * kMaxCopyBytes.
 */
#include "editor/block_copy.h"

#include <algorithm>

#include "editor/price_text.h"

namespace store::editor {
namespace {

void appendTrimmedCell(std::string& out, SeriesView& view, int column, int row) {
  out += trimmed(view.CellText(column, row, kExportWidth));
}

}  // namespace

bool blockCopyText(SeriesView& view, int top, int left, int bottom, int right, std::string& text, std::string& error) {
  text.clear();
  error.clear();
  left = std::max(left, 0);
  right = std::min(right, kColumnCount - 1);
  if (top == bottom && left == right) {
    appendTrimmedCell(text, view, left, top);
    return true;
  }
  // Column 1 holds the date, so a block starting past it gets the date put in front of each line;
  // the leading TAB on the title line leaves the cell above those dates empty.
  const bool datedLines = left > 1;
  if (datedLines) text += '\t';
  for (int c = left; c <= right; ++c) {
    if (c > left) text += '\t';
    text += kColumnTitles[c];
  }
  text += "\r\n";
  // Row 0 is the title row, so data starts at row 1, and bottom is clamped to the view's row
  // count.
  for (int r = std::max(top, 1); r <= std::min(bottom, view.rowCount()); ++r) {
    // The limit is checked before each row with 255 bytes of headroom; on refusal the partial text
    // is cleared.
    if (text.size() + 255 >= kMaxCopyBytes) {
      text.clear();
      error = "Bloco maior que 300k. Selecione bloco menor.";
      return false;
    }
    if (datedLines) {
      appendTrimmedCell(text, view, 1, r);
      text += '\t';
    }
    for (int c = left; c <= right; ++c) {
      if (c > left) text += '\t';
      appendTrimmedCell(text, view, c, r);
    }
    text += "\r\n";
  }
  return true;
}

}  // namespace store::editor
