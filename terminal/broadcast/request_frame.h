#pragma once
// The request frames of the broadcast feed, and the packed-decimal item byte
// they carry.
#include <array>
#include <cstdint>
#include <optional>

namespace terminal {

// Request frame: 0xFC, letter, the two asset-number bytes, the item byte, "00", 0xFF.
using RequestFrame = std::array<unsigned char, 8>;
RequestFrame makeFrame(char letter, std::uint8_t numberHigh, std::uint8_t numberLow, std::uint8_t item);

// The item byte of a packet number: packed decimal, so nothing past 99 (or below 0).
std::optional<std::uint8_t> packItem(int item);
// The item byte `k` packets after a packed item byte: 0x08 + 2 is 0x10.
std::optional<std::uint8_t> packedItemPlus(std::uint8_t item, int k);
// Whether a frame may ask for the item: a packed-decimal byte below 25.
bool itemAllowed(std::uint8_t item);
// Whether the link may send the frame: an asset number of 1 to 9999 and an allowed item.
bool frameAllowed(const RequestFrame& frame);

}  // namespace terminal
