#pragma once
// The 4-byte real of LP records and event factors, and the 6-byte real through
// which factors are rounded. The short real is an IEEE single with its exponent
// byte moved to the front and biased by 129: exponent byte, three fraction bytes
// (low first), sign in the top bit of the last byte.
#include <array>
#include <bit>
#include <cstdint>

#include "store/little_endian.h"

namespace store {

using ShortReal = std::array<std::uint8_t, 4>;

// Exact for every value the writer produces. Exponent bytes 1 and 2 (magnitudes
// below 2^-125) read with the sign applied to the magnitude, never as infinity.
// Inline and branch-free: loaders decode millions of these.
inline float shortRealToSingle(const std::uint8_t* b) {
  const std::uint32_t raw = readLe32(b);
  const std::uint32_t e = raw & 0xFF;
  // The IEEE biased exponent is the byte minus 2; byte 1 stands for exponent 1.
  const std::uint32_t exponent = e - 2u * (e >= 2u);
  const std::uint32_t bits = (raw & 0x80000000u) | (exponent << 23) | ((raw >> 8) & 0x7FFFFFu);
  return std::bit_cast<float>(bits & (0u - std::uint32_t(e != 0)));
}
inline float shortRealToSingle(const ShortReal& b) { return shortRealToSingle(b.data()); }

// Rounds to single first when given a double. Outside the format's domain:
// magnitudes below 2^-126 become zero, larger than the largest short real (and
// infinities) saturate to it with their sign, not-a-number becomes zero.
ShortReal singleToShortReal(float value);
void singleToShortReal(float value, std::uint8_t* out);

// Rounds a double to the 6-byte real (40-bit mantissa: 39 fraction bits), to
// nearest with ties to even, and gives the result back as a double.
double roundToReal48(double value);

// Event factors: rounded to the 6-byte real, then its exponent byte and three
// most significant mantissa bytes are kept (the fraction truncated to 23 bits).
ShortReal factorToShortReal(double factor);
// Reads a stored factor back: the two dropped mantissa bytes become zero.
double shortRealToFactor(const std::uint8_t* bytes);
inline double shortRealToFactor(const ShortReal& b) { return shortRealToFactor(b.data()); }

}  // namespace store
