/*
 * Builds the eight-byte request frames and turns packet numbers into packed-decimal item bytes and
 * back, checking the ranges a frame may carry.
 */
#include "terminal/broadcast/request_frame.h"

#include "terminal/assets/tab_end.h"

namespace terminal {

RequestFrame makeFrame(char letter, std::uint8_t numberHigh, std::uint8_t numberLow, std::uint8_t item) {
  return {0xFC, static_cast<unsigned char>(letter), numberHigh, numberLow, item, '0', '0', 0xFF};
}

std::optional<std::uint8_t> packItem(int item) {
  // Out-of-range items give no byte, so callers send nothing.
  if (item < 0 || item > 99) return std::nullopt;
  return packDecimal(item);
}

std::optional<std::uint8_t> packedItemPlus(std::uint8_t item, int k) { return packItem(unpackDecimal(item) + k); }

// Items 0 to 24 only: byte 0x25 unpacks to 25 and is refused.
bool itemAllowed(std::uint8_t item) { return unpackDecimal(item) < 25; }

bool frameAllowed(const RequestFrame& frame) {
  const int number = unpackDecimal(frame[2]) * 100 + unpackDecimal(frame[3]);
  return number >= 1 && number <= 9999 && itemAllowed(frame[4]);
}

}  // namespace terminal
