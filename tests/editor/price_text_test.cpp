/*
 * Checks the editor's number and date texts. FormataPreco picks a fixed or exponent form by the
 * value's size and pads it to a width. TextoDoDia writes day numbers as dates. parseUserReal reads
 * typed reals in the user's separators, within the short-real range. shortestUserText writes
 * doubles that parseUserDouble reads back exactly. Each case runs under separators set in the
 * profile through the fixture.
 */
#include "editor/price_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/editor/editor_fixture.h"

namespace store::editor {
namespace {

using lptest::EditorTest;

struct PriceCase {
  int width;
  double value;
  const char* point;  // with "." as the decimal separator
  const char* comma;  // with ","
};

// Zero prints as a bare "0". Values under 0.01 or over a million take a three-decimal mantissa and
// a three-digit exponent, padded only up to the width. In between, the decimals fall as the value
// grows: 9.8 keeps four, 9.9 three, 99 two, 999 one and 9999 none. A width of 0 adds no padding.
TEST_F(EditorTest, FormataPrecoByMagnitude) {
  const PriceCase cases[] = {
      {8, 0, "0", "0"},
      {8, 0.005, "5.000E-003", "5,000E-003"},
      {13, 0.005, "   5.000E-003", "   5,000E-003"},
      {8, -0.005, "-5.000E-003", "-5,000E-003"},
      {8, 1500000, "1.500E+006", "1,500E+006"},
      {20, 1500000, "1.500E+006", "1,500E+006"},  // the width counts only up to a million
      {8, -1500000, "-1.500E+006", "-1,500E+006"},
      {8, 1000000, " 1000000", " 1000000"},
      {8, 1234.5, "  1234.5", "  1234,5"},
      {8, 12.5, "  12.500", "  12,500"},
      {13, 12.5, "       12.500", "       12,500"},
      {0, 12.5, "12.500", "12,500"},
      {8, -12.5, " -12.500", " -12,500"},
      {8, 0.01, "0.010000", "0,010000"},
      {8, 0.0989, "0.098900", "0,098900"},
      {8, 0.099, " 0.09900", " 0,09900"},
      {8, 0.98, " 0.98000", " 0,98000"},
      {8, 0.99, "  0.9900", "  0,9900"},
      {8, 1.0, "  1.0000", "  1,0000"},
      {8, 9.8, "  9.8000", "  9,8000"},
      {8, 9.9, "   9.900", "   9,900"},
      {8, 98.5, "  98.500", "  98,500"},
      {8, 99, "   99.00", "   99,00"},
      {8, 998, "  998.00", "  998,00"},
      {8, 999, "   999.0", "   999,0"},
      {8, 9998, "  9998.0", "  9998,0"},
      {8, 9999, "    9999", "    9999"},
      {8, 123456789, "1.235E+008", "1,235E+008"},
  };
  // Every case runs under both decimal separators, and the two expected texts differ only in that
  // character.
  for (const char decimal : {'.', ','}) {
    lptest::setUserSeparators(decimal, decimal == '.' ? ',' : '.');
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " separator " << decimal);
      EXPECT_EQ(FormataPreco(c.width, c.value), decimal == '.' ? c.point : c.comma);
    }
  }
}

// Day 0 prints as stars, not as a date.
TEST_F(EditorTest, TextoDoDiaShowsDayZeroAsStars) {
  EXPECT_EQ(TextoDoDia(0), "**/**/****");
  EXPECT_EQ(TextoDoDia(41428), "03/06/2013");
  EXPECT_EQ(TextoDoDia(36526), "01/01/2000");
}

struct RealCase {
  const char* name;
  const char* text;
  bool grouping;
  std::optional<float> value;
};

// Under comma decimals a point is read only as a thousands separator, only where grouping is
// allowed, and only with groups of three digits. 1,8E+038 would fit a float but is refused as
// beyond a short real, while 1,7014117E+038 is accepted.
TEST_F(EditorTest, ParsesUserRealsWithinTheShortRealRange) {
  lptest::setUserSeparators(',', '.');
  const RealCase cases[] = {
      {"comma", "10,5", false, 10.5f},
      {"blanks around", "  10,5 ", false, 10.5f},
      {"sign", "-0,25", false, -0.25f},
      {"plus", "+3", false, 3.f},
      {"scientific", "1,235E+008", false, 1.235e8f},
      {"grouped volume", "37.478.012,00", true, 37478012.f},
      {"grouping not allowed", "37.478.012,00", false, std::nullopt},
      {"bad group", "37.47.012,00", true, std::nullopt},
      {"group too long", "3747.012", true, std::nullopt},
      {"point is no decimal here", "10.5", false, std::nullopt},
      {"inf", "inf", false, std::nullopt},
      {"nan", "nan", false, std::nullopt},
      {"hex", "0x10", false, std::nullopt},
      {"empty", "", false, std::nullopt},
      {"trailing text", "10,5x", false, std::nullopt},
      {"beyond a short real", "1,8E+038", false, std::nullopt},
      {"beyond a single", "1E+039", false, std::nullopt},
      {"largest short real", "1,7014117E+038", false, 1.7014117e38f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseUserReal(c.text, c.grouping), c.value);
  }
}

// Under each separator, the shortest text of each value, including 10/9 and the stored form of
// 1.1, must parse back to the identical double.
TEST_F(EditorTest, ShortestTextReadsBackExactly) {
  for (const char decimal : {'.', ','}) {
    lptest::setUserSeparators(decimal, decimal == '.' ? ',' : '.');
    for (const double v : {1.0999999046325684, 10.0 / 9, 2.0, 0.001, 1234567.0}) {
      SCOPED_TRACE(v);
      EXPECT_EQ(parseUserDouble(shortestUserText(v)), v);
    }
  }
}

}  // namespace
}  // namespace store::editor
