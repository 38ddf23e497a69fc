#pragma once
// The Metastock ASCII export: a heading line, then for each series its last bars,
// oldest first, one line per bar: ticker, period letter, date, open, high, low,
// close, volume and trades, separated by ",".
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "apps/lpsheet/export_progress.h"
#include "apps/lpsheet/export_request.h"

namespace lpsheet {

// Receives the file's bytes in order, in pieces of some tens of KiB; raises to stop.
using MetastockSink = std::function<void(std::string_view bytes)>;

// Refuses what needs no series loaded: no series, too many, or a ticker that
// cannot be written (a "," would shift the columns). Raises ESheetExportError.
void checkMetastockRequest(const SheetExportRequest& request);

// The file as Windows-1252 bytes, lines ended by CR LF, handed to `sink` while
// the series load one at a time, so memory stays near one series whatever their
// count. `dateSeparator` goes between month, day and year. Raises what
// checkMetastockRequest raises before any byte goes out, and store::EStoreError
// for a series that does not load (the bytes of the series before it are out by then).
// Answers the number of quote lines written.
int writeMetastock(const SheetExportRequest& request, char dateSeparator, const MetastockSink& sink,
                   const ExportProgress& progress = {});

// The whole file in memory.
std::string ExportMetastock(const SheetExportRequest& request, char dateSeparator, const ExportProgress& progress = {});

// Replaces `file` with the export and answers the number of quote lines; on any
// failure the old file stays as it was.
int exportMetastockFile(const SheetExportRequest& request, char dateSeparator, const std::filesystem::path& file,
                        const ExportProgress& progress = {});

// The file name of an entry in upper case, cut from its first "." (at most 10
// characters go, as the original program cut them).
std::string metastockTicker(const std::string& entry);

}  // namespace lpsheet
