/*
 * Builds and checks the group's datagrams. groupName turns the caller's length-prefixed name into
 * the fixed 16-byte field, and encodeDatagram lays header and payload into a caller buffer.
 * payloadFor accepts a received datagram only when its size, magic, version and all 16 name bytes
 * match.
 */
#include "libs/vornet32/wire_format.h"

#include <algorithm>
#include <cstring>

namespace vornet {
namespace {

constexpr std::uint8_t kMagic[4] = {'V', 'O', 'R', 'N'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kNameOffset = 5;

}  // namespace

GroupName groupName(const unsigned char* lengthPrefixed) {
  GroupName name;
  name.fill(' ');
  // Capped at 15 so the space fill survives in the last byte: a length byte of 3 followed by "ABC"
  // gives "ABC" and 13 spaces.
  const std::size_t length = std::min<std::size_t>(lengthPrefixed[0], kNameSize - 1);
  std::copy_n(lengthPrefixed + 1, length, name.begin());
  return name;
}

std::size_t encodeDatagram(const GroupName& name, std::span<const std::uint8_t> payload,
                           std::span<std::uint8_t, kMaxDatagram> out) {
  const std::size_t size = std::min(payload.size(), kMaxPayload);
  std::copy_n(kMagic, sizeof kMagic, out.begin());
  out[4] = kVersion;
  std::copy(name.begin(), name.end(), out.begin() + kNameOffset);
  std::copy_n(payload.begin(), size, out.begin() + kHeaderSize);
  return kHeaderSize + size;
}

std::optional<std::span<const std::uint8_t>> payloadFor(const GroupName& name, std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kHeaderSize || datagram.size() > kMaxDatagram) return std::nullopt;
  if (std::memcmp(datagram.data(), kMagic, sizeof kMagic) != 0 || datagram[4] != kVersion) return std::nullopt;
  if (std::memcmp(datagram.data() + kNameOffset, name.data(), kNameSize) != 0) return std::nullopt;
  // A view into the caller's datagram, valid only while that buffer lives.
  return datagram.subspan(kHeaderSize);
}

}  // namespace vornet
