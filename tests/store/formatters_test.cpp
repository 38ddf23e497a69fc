/*
 * Checks the store's number-to-text formatters against tables of values and their exact expected
 * text. A fixture pins the decimal separator to "." and the thousands separator to ",", then goes
 * back to the user's separators after each test. The last tests check which formatters use a
 * separator pair chosen by the program, and that separators written to the intl section of the
 * Windows profile apply unless the program has set its own.
 */
#include "store/formatters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ini_file.h"

namespace store {
namespace {

// The expected text is exact, leading padding included.
struct Case {
  double value;
  const char* text;
};

using Formatter = std::string (*)(double);

// Runs one formatter over every case and tags each failure with its input value.
void check(Formatter format, std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(format(c.value), c.text);
  }
}

// Pins "." and "," so that the locale of the machine does not matter.
class FormattersTest : public ::testing::Test {
 protected:
  void SetUp() override { setSeparators('.', ','); }
  void TearDown() override { useUserSeparators(); }
};

// The texts keep about six characters: fewer decimals as the integer part grows (12.5 gives
// "12.500", 1500 gives "1500.0") and left padding for short results. Above 1e8 or below 0.001 in
// magnitude the text turns scientific, with two decimals, a four-digit exponent and a space in
// place of a plus sign.
TEST_F(FormattersTest, FormataValor) {
  check(FormataValor, {
                          {0, "  0.00"},
                          {12.5, "12.500"},
                          {5.5, "5.5000"},
                          {0.05, "0.050000"},
                          {150, "150.00"},
                          {1500, "1500.0"},
                          {25000, " 25000"},
                          {-12.5, "-12.500"},
                          {0.1, "0.1000"},
                          {1e8, "100000000"},  // the limit itself is not scientific
                          {0.001, "0.001000"},
                          {123456789, " 1.23E+0008"},
                          {0.0005, " 5.00E-0004"},
                          {-0.0005, "-5.00E-0004"},
                          {1.5e9, " 1.50E+0009"},
                          {-1.5e9, "-1.50E+0009"},
                          // Rounding: the binary value decides; 9999.99 moves up a magnitude in the text only.
                          {1.23456, "1.2346"},
                          {100.005, "100.00"},
                          {9999.99, "10000.0"},
                          {12344.5, " 12344"},  // an exact tie goes to even
                      });
}

// Non-zero values always carry + or -, and zero carries no sign. The number of decimals is picked
// from the value before rounding, so 99.96 keeps the one decimal of its band and reads "+100.0",
// while 150 gets none.
TEST_F(FormattersTest, FormataVariacao) {
  check(FormataVariacao, {
                             {150, "+150"},
                             {-250, "-250"},
                             {12.345, "+12.3"},
                             {-1.5, "-1.50"},
                             {0.5, "+0.5000"},
                             {0, "0.0000"},
                             {99.96, "+100.0"},
                         });
}

// Large values take a K, M or G suffix with one decimal. 1e10 is already in G, while 9.99e9 stays
// in M as "9990.0M"; 9999 gets no suffix, while 12345 reads " 12.3K".
TEST_F(FormattersTest, FormataAbreviado) {
  check(FormataAbreviado, {
                              {1.5e10, " 15.0G"},
                              {1e10, " 10.0G"},
                              {9.99e9, "9990.0M"},
                              {2.5e7, " 25.0M"},
                              {12345, " 12.3K"},
                              {9999, " 9999"},
                              {5, "    5"},
                              {-50000, "-50000"},  // the signed value is compared: no suffix below zero
                          });
}

// The sign is always shown except on zero, and the text is padded to at least six characters.
TEST_F(FormattersTest, FormataComSinal) {
  check(FormataComSinal, {
                             {5.5, " +5.50"},
                             {-5.5, " -5.50"},
                             {0, "  0.00"},
                             {123.45, "+123.5"},
                             {12345, "+12345"},
                             {123456, "+123456"},
                             {-1234, " -1234"},
                         });
}

// Always scientific, with six decimals, a four-digit exponent and a space in place of a plus sign.
TEST_F(FormattersTest, FormataCientifico) {
  check(FormataCientifico, {
                               {123.4568, " 1.234568E+0002"},
                               {-0.000123, "-1.230000E-0004"},
                               {1e100, " 1.000000E+0100"},
                           });
}

// Trailing zeros and a bare decimal point are dropped, and at most six significant digits are kept
// (1.234567 gives "1.23457").
TEST_F(FormattersTest, FormataEnxuto) {
  check(FormataEnxuto, {
                           {2.5, "2.5"},
                           {3, "3"},
                           {100, "100"},
                           {1234.5, "1234.5"},
                           {1.234567, "1.23457"},
                           {-0.5, "-0.5"},
                           {0, "0"},
                       });
}

// Denominators go up by powers of two until one fits exactly, as 2.375 is 2 3/8. When none fits by
// 128, the 128ths are cut off, not rounded or reduced: 0.1 × 128 = 12.8 gives "12/128". Negative
// values carry the sign on both parts, or only on the fraction when the whole part is 0.
TEST_F(FormattersTest, FormataFracao) {
  check(FormataFracao, {
                           {2.375, "2 3/8"},
                           {2, "2"},
                           {0.5, "0 1/2"},
                           {1.0078125, "1 1/128"},
                           {0.1, "0 12/128"},  // never comes out even: stops at 128ths, truncated
                           {-2.375, "-2 -3/8"},
                           {-0.5, "0 -1/2"},
                       });
}

// Two decimals with thousands groups, padded to at least eight characters.
TEST_F(FormattersTest, FormataMilhar) {
  check(FormataMilhar, {
                           {5, "    5.00"},
                           {1234.5, "1,234.50"},
                           {-1234.5, "-1,234.50"},
                           {1234567.891, "1,234,567.89"},
                       });
}

// Only FormataVariacao, FormataEnxuto and FormataMilhar follow the program's separators;
// FormataValor, FormataComSinal and FormataAbreviado keep "." whatever is set.
TEST_F(FormattersTest, ProgramSeparatorsOnlyWhereTheyAreUsed) {
  setSeparators(',', '.');
  EXPECT_EQ(FormataVariacao(12.345), "+12,3");
  EXPECT_EQ(FormataEnxuto(2.5), "2,5");
  EXPECT_EQ(FormataEnxuto(100), "100");
  EXPECT_EQ(FormataMilhar(1234.5), "1.234,50");
  EXPECT_EQ(FormataValor(12.5), "12.500");
  EXPECT_EQ(FormataComSinal(5.5), " +5.50");
  EXPECT_EQ(FormataAbreviado(12345), " 12.3K");
}

TEST_F(FormattersTest, TheUsersByDefault) {
  std::string error;
  // useUserSeparators then reads these two keys from the profile.
  ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, "intl", "sDecimal", ",", error)) << error;
  ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, "intl", "sThousand", ".", error)) << error;
  useUserSeparators();
  EXPECT_EQ(FormataMilhar(1234.5), "1.234,50");

  // A program's own choice wins over the user's.
  setSeparators('.', ',');
  EXPECT_EQ(FormataMilhar(1234.5), "1,234.50");
  // Deletes the profile written above so that other tests see no user separators.
  std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
}

}  // namespace
}  // namespace store
