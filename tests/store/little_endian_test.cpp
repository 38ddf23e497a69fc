#include "store/little_endian.h"

#include <gtest/gtest.h>

#include <array>

namespace store {
namespace {

// Bytes with the top bit set catch sign extension; the guard byte after the
// value catches a write past its end.
TEST(LittleEndian, ReadsAndWritesTheLowByteFirst) {
  struct Case {
    std::uint32_t value;
    std::array<unsigned char, 5> bytes;
  };
  const Case cases32[] = {
      {0x00000000u, {0x00, 0x00, 0x00, 0x00, 0xEE}},
      {0x12345678u, {0x78, 0x56, 0x34, 0x12, 0xEE}},
      {0x80000001u, {0x01, 0x00, 0x00, 0x80, 0xEE}},
      {0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF, 0xEE}},
  };
  for (const auto& c : cases32) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(readLe32(c.bytes.data()), c.value);
    std::array<unsigned char, 5> written{0, 0, 0, 0, 0xEE};
    writeLe32(c.value, written.data());
    EXPECT_EQ(written, c.bytes);
  }
  const Case cases16[] = {
      {0x3039u, {0x39, 0x30, 0xEE}},  // the LP mark, 12345
      {0x80FFu, {0xFF, 0x80, 0xEE}},
      {0xFFFFu, {0xFF, 0xFF, 0xEE}},
  };
  for (const auto& c : cases16) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(readLe16(c.bytes.data()), c.value);
    std::array<unsigned char, 5> written{0, 0, 0xEE};
    writeLe16(static_cast<std::uint16_t>(c.value), written.data());
    EXPECT_EQ(written, c.bytes);
  }
}

}  // namespace
}  // namespace store
