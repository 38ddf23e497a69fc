#pragma once
// The Metastock ASCII export: a heading line, then for each series its last bars,
// oldest first, one line per bar: ticker, period letter, date, open, high, low,
// close, volume and trades, separated by ",".
#include <string>

#include "apps/lpsheet/export_progress.h"
#include "apps/lpsheet/export_request.h"

namespace lpsheet {

// The whole file as Windows-1252 bytes, lines ended by CR LF. `dateSeparator`
// goes between month, day and year. Raises ESheetExportError for no series or for
// a ticker that cannot be written (a "," would shift the columns), and
// store::EStoreError for series that do not load.
std::string ExportMetastock(const SheetExportRequest& request, char dateSeparator, const ExportProgress& progress = {});

// The file name of an entry in upper case, cut from its first "." (at most 10
// characters go, as the original program cut them).
std::string MetastockTicker(const std::string& entry);

}  // namespace lpsheet
