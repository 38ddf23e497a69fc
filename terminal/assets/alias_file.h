#pragma once
// "VORAlias.DAT": fixed 416-byte records sorted by asset code, giving each
// asset's symbol and parameters for every vendor's feed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

class AliasRecord {
 public:
  static constexpr std::size_t kSize = 416;
  // Known fields: offset and width of a length-prefixed text.
  static constexpr int kCodigo = 0, kReuters = 47, kServidor = 63, kMeca = 79, kCma = 95, kTibLinkB = 119,
                       kTibLinkC = 151, kTibLinkR = 182, kKapitiBrd = 218, kKapitiCma = 249, kKapitiReu = 280;
  static constexpr int kCmaMercado = 115, kCmaDecimais = 111;  // 32-bit little-endian
  static constexpr int kNivelTibLinkB = 150, kNivelTibLinkR = 213;

  explicit AliasRecord(const unsigned char* bytes);
  AliasRecord() = default;

  // The text at `offset` of the field of `width` bytes (a length byte and up to
  // width - 1 characters); a length byte beyond the field reads as the whole field.
  std::string text(int offset, int width) const;
  std::string codigo() const { return text(kCodigo, 16); }
  std::int32_t integer(int offset) const;
  std::uint8_t byte(int offset) const { return bytes_[static_cast<std::size_t>(offset)]; }

  // Our addition, for the sample writer and tests.
  void setText(int offset, int width, std::string_view text);
  void setInteger(int offset, std::int32_t value);
  void setByte(int offset, std::uint8_t value) { bytes_[static_cast<std::size_t>(offset)] = value; }
  const std::array<unsigned char, kSize>& bytes() const { return bytes_; }

 private:
  std::array<unsigned char, kSize> bytes_{};
};

class AliasFile {
 public:
  // Keeps the whole records of the bytes (a trailing part record is left out).
  void setBytes(std::string_view bytes);
  // A missing file leaves no records; false with the reason when it cannot be read.
  bool load(const std::string& path, std::string& error);
  // Binary search by code; only a record whose code equals it is found.
  bool find(std::string_view code, AliasRecord& record) const;
  std::size_t count() const { return bytes_.size() / AliasRecord::kSize; }

 private:
  std::string bytes_;
};

// The bytes of a file of these records, sorted by code (for writers).
std::string aliasFileBytes(std::vector<AliasRecord> records);

}  // namespace terminal
