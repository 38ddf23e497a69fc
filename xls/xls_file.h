#pragma once
// One worksheet collected in memory and written as a BIFF2 workbook.
// Texts come in as UTF-8 and are stored as Windows-1252 bytes. Invalid use
// (an index the format cannot hold, a text Windows-1252 cannot hold) and failed
// saves raise EXlsError; a refused call leaves the workbook as it was.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xls/xls_error.h"

namespace xls {

class TxlCellRec;
class TxlFormat;

class TXlsFile {
 public:
  TXlsFile();
  ~TXlsFile();
  TXlsFile(const TXlsFile&) = delete;
  TXlsFile& operator=(const TXlsFile&) = delete;

  // Removes every cell; appended formats stay.
  void Clear();

  // Index of the format with this text, appended when there is none yet.
  int FormatIndex(std::string_view text);

  // `serial` counts days since 30 December 1899, as the 1900 date system does
  // from 1 March 1900 on.
  void WriteDate(int row, int col, std::uint16_t serial);
  void WriteLabel(int row, int col, std::string_view text);
  void WriteNumber(int row, int col, double value);

  // Appends the whole workbook to `stream`.
  void SaveToStream(std::string& stream) const;
  // Replaces `file` through a temporary file, so a failure keeps the old one.
  void SaveToFile(const std::filesystem::path& file) const;

  // Our additions, free to change: limits and checks for callers that must
  // refuse an export before writing anything.

  // Largest row or column index the file can hold: DIMENSIONS stores the last
  // index + 1 in 16 bits.
  static constexpr int kMaxIndex = 65534;
  // Spreadsheet programs reading BIFF2 cut a sheet beyond these.
  static constexpr int kReaderMaxRows = 16384;
  static constexpr int kReaderMaxCols = 256;

  static constexpr std::string_view kNumberFormat = "#,##0.00";
  static constexpr std::string_view kDateFormat = "d/m/a";

  // Whether a label or format text can be written (every character has a
  // Windows-1252 byte).
  static bool isWritableText(std::string_view text);
  // Whether a sheet of this many rows and columns is read whole by spreadsheets.
  static bool fitsReaders(int rows, int cols);
  // The same for the cells written so far.
  bool fitsReaders() const;

 private:
  void addCell(std::unique_ptr<TxlCellRec> cell);

  std::vector<std::unique_ptr<TxlFormat>> Formats;
  std::vector<std::unique_ptr<TxlCellRec>> Cells;
  std::uint16_t LastRow = 0;
  std::uint16_t FirstRow = 0xFFFF;
  std::uint16_t LastCol = 0;
  std::uint16_t FirstCol = 0xFFFF;
};

}  // namespace xls
