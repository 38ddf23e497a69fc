#include "xls/xl_rec.h"

#include <bit>

namespace xls {

void TxlRec::WriteTo(std::string& out) const {
  Put16(out, recNo_);
  Put16(out, dataLen_);
  WriteData(out);
}

void TxlRec::WriteData(std::string&) const {}

std::string TxlRec::ClipText(std::string_view bytes) { return std::string(bytes.substr(0, kMaxTextBytes)); }

void TxlRec::Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void TxlRec::PutDouble(std::string& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void TxlRec::PutText(std::string& out, const std::string& bytes) {
  out += static_cast<char>(bytes.size());
  out += bytes;
}

void TxlBOF::WriteData(std::string& out) const {
  Put16(out, 0);       // version
  Put16(out, 0x0010);  // worksheet
}

void TxlDIMENSIONS::WriteData(std::string& out) const {
  Put16(out, firstRow_);
  Put16(out, lastRowPlus1_);
  Put16(out, firstCol_);
  Put16(out, lastColPlus1_);
}

void TxlFormatCount::WriteData(std::string& out) const { Put16(out, count_); }

TxlFormat::TxlFormat(std::string_view bytes) : TxlRec(0x001E, 0), text_(ClipText(bytes)) {
  SetDataLen(1 + text_.size());
}

void TxlFormat::WriteData(std::string& out) const { PutText(out, text_); }

}  // namespace xls
