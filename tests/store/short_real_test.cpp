/*
 * Tests conversion between float and the 4-byte ShortReal format in both directions. It checks
 * reference encodings, that a zero exponent byte reads as zero, and exact round trips over the
 * whole exponent range. It also checks saturation of large values, zero for NaN and subnormals,
 * truncation of factors, and rounding to Real48 precision.
 */
#include "store/short_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace store {
namespace {

struct Case {
  float value;
  ShortReal bytes;
};

TEST(ShortReal, EncodesAndDecodesTheReferenceBytes) {
  const Case cases[] = {
      {1.0f, {0x81, 0x00, 0x00, 0x00}},
      {-2.5f, {0x82, 0x00, 0x00, 0xA0}},
      {100.0f, {0x87, 0x00, 0x00, 0x48}},
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(singleToShortReal(c.value), c.bytes);
    EXPECT_EQ(shortRealToSingle(c.bytes), c.value);
  }
}

TEST(ShortReal, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(shortRealToSingle(ShortReal{0x00, 0x12, 0x34, 0xD6}), 0.0f);
  // A sign bit with a zero exponent must still give positive zero.
  EXPECT_FALSE(std::signbit(shortRealToSingle(ShortReal{0x00, 0x00, 0x00, 0x80})));
}

TEST(ShortReal, RoundTripsEverySingleInTheDomain) {
  // A sweep of exponents and fractions, both signs.
  for (int e = -126; e < 127; ++e) {
    for (const std::uint32_t fraction : {0u, 1u, 0x2AAAAAu, 0x7FFFFFu}) {
      for (const float sign : {1.0f, -1.0f}) {
        // Builds 1.fraction times 2^e, where dividing the 23-bit fraction by 2^23 keeps it below
        // 1. The four fractions test none, the lowest bit, a mixed pattern and all bits.
        const float v = sign * std::ldexp(1.0f + static_cast<float>(fraction) / 8388608.0f, e);
        ASSERT_EQ(shortRealToSingle(singleToShortReal(v)), v) << v;
      }
    }
  }
}

TEST(ShortReal, ValuesOutsideTheDomainSaturateOrVanish) {
  // The format's top value is (2 - 2^-23) times 2^126. The largest float and both infinities clamp
  // to it and keep their sign.
  const float largest = std::ldexp(2.0f - std::ldexp(1.0f, -23), 126);  // the largest short real
  EXPECT_EQ(shortRealToSingle(singleToShortReal(std::numeric_limits<float>::max())), largest);
  EXPECT_EQ(shortRealToSingle(singleToShortReal(std::numeric_limits<float>::infinity())), largest);
  EXPECT_EQ(shortRealToSingle(singleToShortReal(-std::numeric_limits<float>::infinity())), -largest);
  EXPECT_EQ(singleToShortReal(std::nanf("")), (ShortReal{0, 0, 0, 0}));
  // 1e-40 is below the smallest normal float, so like NaN it encodes as all zero bytes.
  EXPECT_EQ(singleToShortReal(1e-40f), (ShortReal{0, 0, 0, 0}));
  // Exponent byte 1 with the sign set must not read as a huge number.
  EXPECT_LT(std::fabs(shortRealToSingle(ShortReal{0x01, 0x00, 0x00, 0x80})), 1e-37f);
}

TEST(ShortReal, FactorsAreTruncatedNotRounded) {
  // 1.1 as a single rounds up to 1.10000002; a factor keeps 23 fraction bits by truncation.
  EXPECT_DOUBLE_EQ(shortRealToFactor(factorToShortReal(1.1)), 1.0999999046325684);
  EXPECT_EQ(shortRealToFactor(factorToShortReal(2.0)), 2.0);
  EXPECT_EQ(shortRealToFactor(factorToShortReal(-0.5)), -0.5);
  EXPECT_EQ(factorToShortReal(0.0), (ShortReal{0, 0, 0, 0}));
}

// Rounding to 40 bits moves 1/3 by less than 2^-41 and leaves an exactly representable 1.0 alone.
// Rounding again changes nothing.
TEST(ShortReal, Real48RoundsToFortyBits) {
  EXPECT_EQ(roundToReal48(1.0), 1.0);
  const double oneThird = 1.0 / 3.0;
  const double r = roundToReal48(oneThird);
  EXPECT_NE(r, oneThird);
  EXPECT_LT(std::fabs(r - oneThird), std::ldexp(1.0, -41));
  EXPECT_EQ(roundToReal48(r), r);
}

}  // namespace
}  // namespace store
