/*
 * Serializes BIFF2 cell records. The base class writes the row, the column and three attribute
 * bytes (zero, the format index, zero), then each subclass appends its value. The constructors set
 * the data length to those 7 bytes plus the value's size, so a NUMBER carries 7 + 8 = 15 data
 * bytes.
 */
#include "xls/xl_cell_rec.h"

namespace xls {

namespace {
constexpr std::size_t kCellPartLen = 7;
}

TxlCellRec::TxlCellRec(std::uint16_t recNo, std::size_t valueLen, std::uint16_t row, std::uint16_t col, int formatIndex)
    : TxlRec(recNo, 0), row_(row), col_(col), formatAttr_(static_cast<std::uint8_t>(formatIndex & 0x3F)) {
  setDataLength(kCellPartLen + valueLen);
}

void TxlCellRec::WriteData(std::string& out) const {
  put16(out, row_);
  put16(out, col_);
  out += '\0';
  out += static_cast<char>(formatAttr_);
  out += '\0';
}

void TxlINTEGER::WriteData(std::string& out) const {
  TxlCellRec::WriteData(out);
  put16(out, value_);
}

void TxlNUMBER::WriteData(std::string& out) const {
  TxlCellRec::WriteData(out);
  putDouble(out, value_);
}

TxlLabel::TxlLabel(std::uint16_t row, std::uint16_t col, std::string_view bytes)
    : TxlCellRec(0x0004, 0, row, col, 0), text_(clipText(bytes)) {
  // A label's value is a length byte plus the clipped text, so "abc" gives 7 + 1 + 3 = 11 data
  // bytes.
  setDataLength(kCellPartLen + 1 + text_.size());
}

void TxlLabel::WriteData(std::string& out) const {
  TxlCellRec::WriteData(out);
  putText(out, text_);
}

}  // namespace xls
