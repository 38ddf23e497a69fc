#pragma once
// Records of a BIFF2 worksheet stream: a 4-byte header (record number, data
// length) followed by the data, all numbers little-endian. Cell records are in
// xl_cell_rec.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xls {

class TxlRec {
 public:
  virtual ~TxlRec() = default;
  TxlRec(const TxlRec&) = delete;
  TxlRec& operator=(const TxlRec&) = delete;

  // Appends the header and then the data.
  void WriteTo(std::string& out) const;

  // Our additions, free to change: the text limit and the header fields.

  // Texts are stored behind a one-byte length.
  static constexpr std::size_t kMaxTextBytes = 255;
  std::uint16_t recordNumber() const { return recNo_; }
  std::uint16_t dataLength() const { return dataLen_; }

 protected:
  TxlRec(std::uint16_t recNo, std::uint16_t dataLen) : recNo_(recNo), dataLen_(dataLen) {}

  virtual void WriteData(std::string& out) const;

  // Our additions, free to change: byte writers shared by the subclasses.
  void setDataLength(std::size_t dataLen) { dataLen_ = static_cast<std::uint16_t>(dataLen); }

  static std::string clipText(std::string_view bytes);
  static void put16(std::string& out, std::uint16_t value);
  static void putDouble(std::string& out, double value);
  // The length byte, then the bytes.
  static void putText(std::string& out, const std::string& bytes);

 private:
  std::uint16_t recNo_;
  std::uint16_t dataLen_;
};

class TxlBOF final : public TxlRec {
 public:
  TxlBOF() : TxlRec(0x0009, 4) {}

 private:
  void WriteData(std::string& out) const override;
};

class TxlEOF final : public TxlRec {
 public:
  TxlEOF() : TxlRec(0x000A, 0) {}
};

class TxlDIMENSIONS final : public TxlRec {
 public:
  // `lastRowPlus1` and `lastColPlus1` are one past the last used index.
  TxlDIMENSIONS(std::uint16_t firstRow, std::uint16_t lastRowPlus1, std::uint16_t firstCol, std::uint16_t lastColPlus1)
      : TxlRec(0x0000, 8),
        firstRow_(firstRow),
        lastRowPlus1_(lastRowPlus1),
        firstCol_(firstCol),
        lastColPlus1_(lastColPlus1) {}

 private:
  void WriteData(std::string& out) const override;

  std::uint16_t firstRow_;
  std::uint16_t lastRowPlus1_;
  std::uint16_t firstCol_;
  std::uint16_t lastColPlus1_;
};

class TxlFormatCount final : public TxlRec {
 public:
  explicit TxlFormatCount(std::uint16_t count) : TxlRec(0x001F, 2), count_(count) {}

 private:
  void WriteData(std::string& out) const override;

  std::uint16_t count_;
};

class TxlFormat final : public TxlRec {
 public:
  // Windows-1252 bytes; only the first kMaxTextBytes are kept.
  explicit TxlFormat(std::string_view bytes);

  // Our addition: the stored text, for the format lookup.
  const std::string& text() const { return text_; }

 private:
  void WriteData(std::string& out) const override;

  std::string text_;
};

}  // namespace xls
