#include "store/short_real.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace store {
namespace {

// Exponent byte 255 with every fraction bit set: (2 - 2^-23) x 2^126.
const float kLargestShortReal = std::ldexp(2.0f - std::ldexp(1.0f, -23), 126);
constexpr float kSmallestShortReal = std::numeric_limits<float>::min();  // 2^-126

std::uint32_t singleBits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

void singleToShortReal(float value, std::uint8_t* out) {
  if (std::isnan(value) || std::fabs(value) < kSmallestShortReal) {
    std::memset(out, 0, 4);
    return;
  }
  if (std::isinf(value)) value = std::copysign(kLargestShortReal, value);
  const std::uint32_t bits = singleBits(value);
  const auto s0 = static_cast<std::uint8_t>(bits);
  const auto s1 = static_cast<std::uint8_t>(bits >> 8);
  const auto s2 = static_cast<std::uint8_t>(bits >> 16);
  const auto s3 = static_cast<std::uint8_t>(bits >> 24);
  const std::uint8_t t = s3 != 0 ? static_cast<std::uint8_t>(s3 + 1) : 0;
  out[0] = static_cast<std::uint8_t>(((t & 0x7F) << 1) | (s2 >> 7));
  out[1] = s0;
  out[2] = s1;
  out[3] = static_cast<std::uint8_t>((t & 0x80) | (s2 & 0x7F));
  // The largest singles (exponent 254) need exponent byte 256: saturate instead
  // of letting the exponent overflow into the sign.
  if (((bits >> 23) & 0xFF) >= 254) {
    out[0] = 0xFF;
    out[1] = 0xFF;
    out[2] = 0xFF;
    out[3] = static_cast<std::uint8_t>((bits >> 24 & 0x80) | 0x7F);
  }
}

ShortReal singleToShortReal(float value) {
  ShortReal r{};
  singleToShortReal(value, r.data());
  return r;
}

double roundToReal48(double value) {
  if (value == 0.0 || !std::isfinite(value)) return value;
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent);  // 0.5 <= |m| < 1
  // 40 significant bits: scale, round to nearest even, scale back.
  const double scaled = std::nearbyint(std::ldexp(mantissa, 40));
  return std::ldexp(scaled, exponent - 40);
}

ShortReal factorToShortReal(double factor) {
  const double rounded = roundToReal48(factor);
  if (rounded == 0.0 || !std::isfinite(rounded)) return ShortReal{};
  // Truncating the 39-bit fraction to 23 bits is truncating the value toward zero
  // to 24 significant bits.
  int exponent = 0;
  const double mantissa = std::frexp(rounded, &exponent);
  const double truncated = std::ldexp(std::trunc(std::ldexp(mantissa, 24)), exponent - 24);
  return singleToShortReal(static_cast<float>(truncated));
}

double shortRealToFactor(const std::uint8_t* bytes) { return shortRealToSingle(bytes); }

}  // namespace store
