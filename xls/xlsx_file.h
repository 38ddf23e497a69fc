#pragma once
// One worksheet written as an Office Open XML workbook (.xlsx), the format
// spreadsheets of today read with their number formats: dates show as dates,
// numbers with the decimals asked for. Rows stream to a private temporary
// folder as they come, so they must come in ascending order (cells of one row
// in any order); saveToFile then replaces the target through a temporary file
// beside it, so a failure keeps the old one. Failures raise EXlsError.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "xls/sheet_cells.h"
#include "xls/xls_error.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xls {

class XlsxFile : public SheetCells {
 public:
  // `shortDate` is the user's short date pattern ("dd/MM/yyyy"), which the date cells show.
  explicit XlsxFile(std::string_view shortDate);
  ~XlsxFile() override;
  XlsxFile(const XlsxFile&) = delete;
  XlsxFile& operator=(const XlsxFile&) = delete;

  void label(int row, int col, std::string_view text) override;
  void date(int row, int col, std::uint16_t serial) override;
  void number(int row, int col, double value, platform::Notation notation) override;
  bool readerLimited() const override { return false; }

  // Finishes the workbook and writes it to `file`; the object takes no cells after.
  void saveToFile(const std::filesystem::path& file);

  // The sheet's size limits.
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxCols = 16384;

  // The spreadsheet's format code of a short date pattern: "dd/MM/yyyy" is
  // "dd/mm/yyyy"; text between quotes and signs other than / - . : , and blank
  // are shown as they are.
  static std::string dateFormatCode(std::string_view shortDate);
  // "0.00" for two fixed decimals, "0.000E+00" for three in scientific notation.
  static std::string numberFormatCode(platform::Notation notation);

 private:
  lxw_format* format(const std::string& code);
  void check(int error, int row, int col) const;
  // Widens the column to `characters` at least, so that no cell shows "###".
  void fit(int col, std::size_t characters);
  void release();

  std::filesystem::path folder_;  // private temporary folder of the workbook's files
  std::string tmpdir_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* dateFormat_ = nullptr;
  std::size_t dateWidth_ = 0;
  std::map<int, std::size_t> widths_;  // columns wider than the default, in characters
  std::map<std::string, lxw_format*> formats_;
};

}  // namespace xls
