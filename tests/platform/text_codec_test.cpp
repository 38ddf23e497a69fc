#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(TextCodec, Cp1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const auto back = utf8ToCp1252(cp1252ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(TextCodec, MapsTheHighRangeAndAccents) {
  EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(cp1252ToUtf8("Diret\xF3rio"), "Diretório");
  EXPECT_EQ(utf8ToCp1252("Ação €"), std::string("A\xE7\xE3o \x80"));
}

TEST(TextCodec, NamesTheCharacterItCannotHold) {
  std::string offending;
  EXPECT_FALSE(utf8ToCp1252("ABCD\u4E2D.LP", &offending));
  EXPECT_EQ(offending, "\u4E2D");
  EXPECT_FALSE(utf8ToCp1252(std::string("bad\xFF"), &offending));
  EXPECT_FALSE(fitsCp1252("\U0001F600"));
  EXPECT_TRUE(fitsCp1252("São Paulo"));
}

// The code page's own case pairs, byte to byte: a-z, the accented letters
// 0xE0-0xFE but the division sign, and four letters whose capitals sit in
// 0x80-0x9F. Every other byte has no capital there (0xB5 micro and 0xDF sharp s
// among them) and stays.
std::array<unsigned char, 256> cp1252Capitals() {
  std::array<unsigned char, 256> capital{};
  for (int b = 0; b < 256; ++b) capital[b] = static_cast<unsigned char>(b);
  for (int b = 'a'; b <= 'z'; ++b) capital[b] = static_cast<unsigned char>(b - 0x20);
  for (int b = 0xE0; b <= 0xFE; ++b)
    if (b != 0xF7) capital[b] = static_cast<unsigned char>(b - 0x20);
  capital[0x9A] = 0x8A;
  capital[0x9C] = 0x8C;
  capital[0x9E] = 0x8E;
  capital[0xFF] = 0x9F;
  return capital;
}

TEST(TextCodec, UpperCasesEveryByteAsTheCodePageDoes) {
  const auto capital = cp1252Capitals();
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto upper = utf8ToCp1252(upperCaseCp1252(cp1252ToUtf8(std::string(1, static_cast<char>(b)))));
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(*upper, std::string(1, static_cast<char>(capital[b])));
  }
  // Characters outside the code page and malformed bytes pass unchanged.
  EXPECT_EQ(upperCaseCp1252("a\u4E2D\u0101\U0001F600b"), "A\u4E2D\u0101\U0001F600B");
  const std::string malformed = std::string("a\xFF") + "b\xC3";
  EXPECT_EQ(upperCaseCp1252(malformed), std::string("A\xFF") + "B\xC3");
}

}  // namespace
}  // namespace platform
