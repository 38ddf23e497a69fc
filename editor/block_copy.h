#pragma once
// The text a block copy of grid cells puts on the clipboard.
#include <string>

#include "editor/series_view.h"

namespace store::editor {

inline constexpr std::size_t kMaxCopyBytes = 300000;

// The cells of rows top..bottom and columns left..right (grid numbering: row 0
// the titles, column 0 "#"). One cell gives its text alone; a block gives a
// title line and one line per row, TAB between cells, CR LF after each line,
// every line starting with its row's date when the block leaves the date
// column out. False, with the reason, for a block beyond 300k.
bool blockCopyText(SeriesView& view, int top, int left, int bottom, int right, std::string& text, std::string& error);

}  // namespace store::editor
