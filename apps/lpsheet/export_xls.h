#pragma once
// The workbook export: a "Data" column with one row per weekday from the earliest
// first record of the series to today, and for each series its fields side by
// side, lined up by date.
#include "apps/lpsheet/export_progress.h"
#include "apps/lpsheet/export_request.h"

namespace xls {
class TXlsFile;
class XlsxFile;
}  // namespace xls

namespace lpsheet {

// Fills `book` (cleared first) and answers the row reached, which counts the two
// heading rows. Raises ESheetExportError for the wizard's refusals (no series,
// no field, a sheet too big for the readers of the format, a series without
// records), store::EStoreError for series that do not load and xls::EXlsError
// for a label the format cannot hold.
int ExportXLS(const SheetExportRequest& request, xls::TXlsFile& book, const ExportProgress& progress = {});
// The same sheet as an Office Open XML workbook: the second heading row names
// each column's field, dates show in the user's short date, prices with the
// text export's decimals, volumes and trades as integers, and no BIFF2 limit
// applies. Rows stream into `book` as they are made.
int ExportXLSX(const SheetExportRequest& request, xls::XlsxFile& book, const ExportProgress& progress = {});

}  // namespace lpsheet
