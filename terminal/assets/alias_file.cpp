/*
 * Reads and writes the fixed-size records of the alias file. AliasRecord copies one record's bytes
 * and decodes its length-prefixed texts and little-endian integers. AliasFile keeps the whole
 * file's bytes and binary-searches them by code, which needs the records sorted by codigo in the
 * order aliasFileBytes writes them. A record is built from the bytes at each probe, so nothing is
 * parsed when the file loads.
 */
#include "terminal/assets/alias_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"
#include "store/little_endian.h"

namespace terminal {

AliasRecord::AliasRecord(const unsigned char* bytes) { std::memcpy(bytes_.data(), bytes, kSize); }

std::string AliasRecord::text(int offset, int width) const {
  const auto* field = bytes_.data() + offset;
  // The length byte is clamped to width - 1, so a corrupt length never reads into the next field:
  // width 16 gives at most 15 characters.
  const std::size_t length = std::min<std::size_t>(field[0], static_cast<std::size_t>(width - 1));
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

std::int32_t AliasRecord::integer(int offset) const {
  return static_cast<std::int32_t>(store::readLe32(bytes_.data() + offset));
}

void AliasRecord::setText(int offset, int width, std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width - 1));
  // The whole field is zeroed first, so a shorter text leaves no bytes of the previous one behind.
  std::memset(bytes_.data() + offset, 0, static_cast<std::size_t>(width));
  bytes_[static_cast<std::size_t>(offset)] = static_cast<unsigned char>(length);
  std::memcpy(bytes_.data() + offset + 1, text.data(), length);
}

void AliasRecord::setInteger(int offset, std::int32_t value) {
  store::writeLe32(static_cast<std::uint32_t>(value), bytes_.data() + offset);
}

void AliasFile::setBytes(std::string_view bytes) {
  // A 1000-byte file keeps 832 bytes: two records, with the 168 trailing bytes dropped.
  bytes_.assign(bytes.substr(0, bytes.size() - bytes.size() % AliasRecord::kSize));
}

bool AliasFile::load(const std::string& path, std::string& error) {
  std::string bytes;
  if (!platform::readFileIfPresent(path, bytes, error)) return false;
  setBytes(bytes);
  return true;
}

bool AliasFile::find(std::string_view code, AliasRecord& record) const {
  std::size_t low = 0, high = count();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const AliasRecord candidate(reinterpret_cast<const unsigned char*>(bytes_.data()) + middle * AliasRecord::kSize);
    const std::string c = candidate.codigo();
    if (c == code) {
      record = candidate;
      return true;
    }
    if (c < code)
      low = middle + 1;
    else
      high = middle;
  }
  return false;
}

std::string aliasFileBytes(std::vector<AliasRecord> records) {
  std::sort(records.begin(), records.end(),
            [](const AliasRecord& a, const AliasRecord& b) { return a.codigo() < b.codigo(); });
  std::string out;
  for (const auto& r : records) out.append(reinterpret_cast<const char*>(r.bytes().data()), AliasRecord::kSize);
  return out;
}

}  // namespace terminal
