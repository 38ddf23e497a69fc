#pragma once
// Where the group's datagrams travel and what one looks like on the wire: bytes
// 0-3 "VORN", byte 4 the version, bytes 5-20 the group name, then the payload.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vornet {

inline constexpr char kGroupAddress[] = "239.255.30.1";
inline constexpr std::uint16_t kGroupPort = 30300;
// The local link only: routers never forward the group.
inline constexpr int kTimeToLive = 1;

inline constexpr std::size_t kNameSize = 16;
inline constexpr std::size_t kMaxPayload = 800;
inline constexpr std::size_t kHeaderSize = 4 + 1 + kNameSize;
inline constexpr std::size_t kMaxDatagram = kHeaderSize + kMaxPayload;

using GroupName = std::array<std::uint8_t, kNameSize>;

// The first 15 bytes of a length-prefixed name (length byte, then the bytes),
// padded with spaces to 16: the last byte is always a space.
GroupName groupName(const unsigned char* lengthPrefixed);

// Header and payload (at most kMaxPayload bytes) into `out`; answers the size.
std::size_t encodeDatagram(const GroupName& name, std::span<const std::uint8_t> payload,
                           std::span<std::uint8_t, kMaxDatagram> out);

// The payload of a datagram of ours addressed to `name`; nothing for anything else
// (too short, another magic, version or name, a payload above kMaxPayload).
std::optional<std::span<const std::uint8_t>> payloadFor(const GroupName& name, std::span<const std::uint8_t> datagram);

}  // namespace vornet
