#include "platform/text_codec.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
