/*
 * Fills a workbook, BIFF2 or XLSX, through the shared SheetCells interface: one date column, then
 * one column per chosen field for each series. fillSheet loads every series and takes the earliest
 * first dated day as the start. It then walks each business day up to today, moving every series
 * forward in step and writing the fields of those that have an item on that day. BIFF2 reader
 * limits are checked for columns before loading and for rows once the start is known.
 */
#include "apps/lpsheet/export_xls.h"

#include <memory>
#include <string>
#include <vector>

#include "apps/lpsheet/export_error.h"
#include "apps/lpsheet/export_field.h"
#include "apps/lpsheet/export_series.h"
#include "platform/paths.h"
#include "store/calendar.h"
#include "store/formatters.h"
#include "store/series/arquivo_lp.h"
#include "xls/sheet_cells.h"
#include "xls/xls_file.h"
#include "xls/xlsx_file.h"

namespace lpsheet {
namespace {

// Row 0 holds "Data" and the series names, and row 1 the field names, which BIFF2 leaves empty;
// data starts at row 2.
constexpr int kHeadingRows = 2;

void checkColumns(const SheetExportRequest& request) {
  // For example, 3 fields for each of 10 series plus the date column make 31 columns; the product
  // is taken in long.
  const long columns = static_cast<long>(request.fieldCodes.size()) * static_cast<long>(request.series.size()) + 1;
  if (columns <= xls::TXlsFile::kReaderMaxCols) return;
  throw ESheetExportError("A planilha teria " + std::to_string(columns) + " colunas, mais que as " +
                          std::to_string(xls::TXlsFile::kReaderMaxCols) +
                          " que as planilhas BIFF2 leem: reduza o número de séries ou de campos");
}

// Counts the business days from start to today plus the two heading rows, which is exactly how
// many rows fillSheet writes.
void checkRows(std::uint16_t start, std::uint16_t today) {
  long rows = kHeadingRows;
  for (long d = start; d <= today; ++d)
    if (store::DiaUtil(static_cast<std::uint16_t>(d))) ++rows;
  if (rows <= xls::TXlsFile::kReaderMaxRows) return;
  throw ESheetExportError("A planilha teria " + std::to_string(rows) + " linhas, mais que as " +
                          std::to_string(xls::TXlsFile::kReaderMaxRows) +
                          " que as planilhas BIFF2 leem: reduza o número de barras ou retire as séries "
                          "cujo histórico começa há mais tempo");
}

std::uint16_t dayOf(const store::TArquivoLP& component) { return static_cast<std::uint16_t>(component.Data()); }

bool hasNext(const store::TArquivoLP& component) { return component.Posicao() < component.NumRecs(); }

void next(store::TArquivoLP& component) { component.setPosicao(component.Posicao() + 1); }

// Loads the series and answers the day of its first dated item, 0 when none.
std::uint16_t loadFirstDay(store::TArquivoLP& component, const std::string& entry) {
  loadSeries(component);
  // Moving to position 1 of an empty series would fail without naming it.
  if (component.NumRecs() == 0) throw ESheetExportError("A série " + entry + " não tem registros");
  // If every item is undated, the loop ends on the last position and 0 is answered.
  component.setPosicao(1);
  while (dayOf(component) == 0 && hasNext(component)) next(component);
  return dayOf(component);
}

// Trades and volumes are counts; the prices show the decimals of the text export.
platform::Notation notationOf(int code, double value) {
  if (code == fieldCode("Volume") || code == fieldCode("Negócios")) return {0, false};
  return store::valueNotation(value);
}

// The refusals that need no series loaded.
void checkRequest(const SheetExportRequest& request, const ExportProgress& progress, bool readerLimited) {
  checkSeriesCount(request);
  progress.gauge(0);
  if (request.fieldCodes.empty()) throw ESheetExportError("Nenhum campo selecionado");
  if (readerLimited) checkColumns(request);
}

int fillSheet(const SheetExportRequest& request, xls::SheetCells& cells, const ExportProgress& progress) {
  // Created with maxRecs equal to bars, unlike the Metastock export's bars + 100.
  auto series = createSeries(request, request.bars);
  const int fieldCount = static_cast<int>(request.fieldCodes.size());

  cells.label(0, 0, "Data");
  // start begins at today and only moves earlier; a series with no dated item (first 0) leaves it
  // alone.
  std::uint16_t start = request.today;
  for (std::size_t i = 0; i < series.size(); ++i) {
    store::TArquivoLP& component = *series[i];
    cells.label(0, fieldCount * static_cast<int>(i) + 1, platform::windowsFileName(component.Ativo()));
    const std::uint16_t first = loadFirstDay(component, request.series[i]);
    if (first != 0 && first < start) start = first;
  }
  // BIFF2 checks its row limit before any data row is written; other formats skip that check and
  // write row 1's field names.
  if (cells.readerLimited()) {
    checkRows(start, request.today);
  } else {
    // Formats with number formats get the field names, so two fields of a series tell apart.
    for (std::size_t i = 0; i < series.size(); ++i)
      for (int k = 0; k < fieldCount; ++k)
        cells.label(1, fieldCount * static_cast<int>(i) + k + 1,
                    fieldName(request.fieldCodes[static_cast<std::size_t>(k)]));
  }

  int row = kHeadingRows;
  const long span = static_cast<long>(request.today) - start;
  for (long d = start; d <= request.today; ++d) {
    const auto day = static_cast<std::uint16_t>(d);
    if (!store::DiaUtil(day)) continue;
    cells.date(row, 0, day);
    progress.day(day);
    // The gauge is row × 140 / span: row 52 over a span of 365 days gives 19. The 7/5 factor
    // scales business-day rows to calendar days.
    if (span > 0) progress.gauge(static_cast<int>(static_cast<long>(row) * 700 / 5 / span));
    for (std::size_t i = 0; i < series.size(); ++i) {
      store::TArquivoLP& component = *series[i];
      // Undated items (day 0) fall behind every day too.
      while (dayOf(component) < day && hasNext(component)) next(component);
      // A series with no item on this day leaves its cells in this row empty.
      if (dayOf(component) != day) continue;
      for (int k = 0; k < fieldCount; ++k) {
        const int code = request.fieldCodes[static_cast<std::size_t>(k)];
        const double value = FieldValue(component, code);
        cells.number(row, fieldCount * static_cast<int>(i) + k + 1, value, notationOf(code, value));
      }
    }
    ++row;
  }
  // row counts the heading rows too, so the answer includes both of them.
  return row;
}

}  // namespace

int ExportXLS(const SheetExportRequest& request, xls::TXlsFile& book, const ExportProgress& progress) {
  // BIFF2 is always checked against the reader limits, and the book is cleared before its cells
  // are written.
  checkRequest(request, progress, true);
  book.Clear();
  xls::Biff2Cells cells(book);
  return fillSheet(request, cells, progress);
}

int ExportXLSX(const SheetExportRequest& request, xls::XlsxFile& book, const ExportProgress& progress) {
  // XLSX takes its reader limit from the book, and the book is not cleared here.
  checkRequest(request, progress, book.readerLimited());
  return fillSheet(request, book, progress);
}

}  // namespace lpsheet
