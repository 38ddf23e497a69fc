/*
 * Writes BIFF2 records into a byte string. WriteTo puts the record number and the data length,
 * then the subclass's WriteData appends the data bytes. The helpers write 16-bit values and
 * doubles little-endian, and texts behind a one-byte length.
 */
#include "xls/xl_rec.h"

#include <bit>

namespace xls {

void TxlRec::WriteTo(std::string& out) const {
  put16(out, recNo_);
  put16(out, dataLen_);
  WriteData(out);
}

void TxlRec::WriteData(std::string&) const {}

std::string TxlRec::clipText(std::string_view bytes) { return std::string(bytes.substr(0, kMaxTextBytes)); }

void TxlRec::put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void TxlRec::putDouble(std::string& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // The double's IEEE bits go out low byte first, so 1.0 ends with the bytes 0xF0 0x3F.
  for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void TxlRec::putText(std::string& out, const std::string& bytes) {
  // TxlLabel and TxlFormat clip their texts to 255 bytes before calling this, so the size fits the
  // one length byte.
  out += static_cast<char>(bytes.size());
  out += bytes;
}

void TxlBOF::WriteData(std::string& out) const {
  put16(out, 0);       // version
  put16(out, 0x0010);  // worksheet
}

void TxlDIMENSIONS::WriteData(std::string& out) const {
  put16(out, firstRow_);
  put16(out, lastRowPlus1_);
  put16(out, firstCol_);
  put16(out, lastColPlus1_);
}

void TxlFormatCount::WriteData(std::string& out) const { put16(out, count_); }

TxlFormat::TxlFormat(std::string_view bytes) : TxlRec(0x001E, 0), text_(clipText(bytes)) {
  setDataLength(1 + text_.size());
}

void TxlFormat::WriteData(std::string& out) const { putText(out, text_); }

}  // namespace xls
