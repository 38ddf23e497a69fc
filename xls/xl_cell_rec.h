#pragma once
// Cell records: row, column and three attribute bytes, then the value. Only the
// format index (low 6 bits of attribute byte 1) is ever set; font, alignment,
// borders and shading stay zero.
#include <cstdint>
#include <string>
#include <string_view>

#include "xls/xl_rec.h"

namespace xls {

class TxlCellRec : public TxlRec {
 public:
  // Our additions, free to change: the position, for the workbook's bounds.
  std::uint16_t row() const { return row_; }
  std::uint16_t col() const { return col_; }

 protected:
  // `valueLen` is the length of the value part that follows the 7 cell bytes.
  TxlCellRec(std::uint16_t recNo, std::size_t valueLen, std::uint16_t row, std::uint16_t col, int formatIndex);

  // Subclasses write the cell part through this first, then their value.
  void WriteData(std::string& out) const override;

 private:
  std::uint16_t row_;
  std::uint16_t col_;
  std::uint8_t formatAttr_;
};

// An unsigned 16-bit value; the writer uses it for date serials.
class TxlINTEGER final : public TxlCellRec {
 public:
  TxlINTEGER(std::uint16_t row, std::uint16_t col, int formatIndex, std::uint16_t value)
      : TxlCellRec(0x0002, 2, row, col, formatIndex), value_(value) {}

 private:
  void WriteData(std::string& out) const override;

  std::uint16_t value_;
};

class TxlNUMBER final : public TxlCellRec {
 public:
  TxlNUMBER(std::uint16_t row, std::uint16_t col, int formatIndex, double value)
      : TxlCellRec(0x0003, 8, row, col, formatIndex), value_(value) {}

 private:
  void WriteData(std::string& out) const override;

  double value_;
};

class TxlLabel final : public TxlCellRec {
 public:
  // Windows-1252 bytes; only the first kMaxTextBytes are kept. Format index 0.
  TxlLabel(std::uint16_t row, std::uint16_t col, std::string_view bytes);

 private:
  void WriteData(std::string& out) const override;

  std::string text_;
};

}  // namespace xls
