#pragma once
// The cells an export writes, whichever workbook format receives them: the
// exports fill one sheet through this and leave the format to the caller.
#include <cstdint>
#include <string_view>

#include "platform/number_text.h"

namespace xls {

class TXlsFile;

class SheetCells {
 public:
  virtual ~SheetCells() = default;
  virtual void label(int row, int col, std::string_view text) = 0;
  // `serial` counts days since 30 December 1899.
  virtual void date(int row, int col, std::uint16_t serial) = 0;
  // `notation` is how the cell shows the value where the format can tell it.
  virtual void number(int row, int col, double value, platform::Notation notation) = 0;
  // Whether the sheet must stay within what spreadsheets read of a BIFF2 file.
  virtual bool readerLimited() const = 0;
};

// The BIFF2 workbook as such cells: it holds no number formats, so notations are dropped.
class Biff2Cells : public SheetCells {
 public:
  explicit Biff2Cells(TXlsFile& book) : book_(book) {}
  void label(int row, int col, std::string_view text) override;
  void date(int row, int col, std::uint16_t serial) override;
  void number(int row, int col, double value, platform::Notation notation) override;
  bool readerLimited() const override { return true; }

 private:
  TXlsFile& book_;
};

}  // namespace xls
