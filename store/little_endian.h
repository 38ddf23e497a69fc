#pragma once
// Integers inside LP files and series streams: little-endian whatever the host,
// so they are put together byte by byte instead of copied.
#include <cstdint>

namespace store {

constexpr std::uint16_t readLe16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

constexpr std::uint32_t readLe32(const unsigned char* b) {
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

constexpr void writeLe16(std::uint16_t v, unsigned char* b) {
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
}

constexpr void writeLe32(std::uint32_t v, unsigned char* b) {
  for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(v >> (8 * k));
}

}  // namespace store
