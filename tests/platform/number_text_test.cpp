/*
 * Tests number text that does not depend on the process locale: fixed, scientific, shortest
 * round-trip and thousand-grouped formatting, strict whole-string parsing, and the user
 * separators. Fixed formatting rounds the exact binary value, half to even. Scientific formatting
 * pads the exponent to a requested digit count, and a width argument right-aligns with spaces. The
 * separator tests take intl keys from the Windows profile, fall back to the process locale key by
 * key, and delete the profile after each test so written keys do not carry over.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/ini_file.h"
#include "tests/support/test_locale.h"

namespace platform {
namespace {

// A width of 0 asks for no padding.
struct FixedCase {
  double value;
  int decimals, width;
  const char* expected;
};

TEST(NumberText, FormatFixedRoundsTheExactBinaryValue) {
  // 0.125 and 0.375 are exact in binary, so their ties go to the even digit. 2.675 is stored as
  // 2.67499999…, so it rounds down. 1234.5 goes to 1234 and 1235.5 to 1236. 1e21 is printed in
  // full, and 0.1 with 20 decimals shows the digits of its stored binary value.
  const FixedCase cases[] = {
      {0.125, 2, 0, "0.12"},  // exact tie: to even
      {0.375, 2, 0, "0.38"},  // exact tie: to even
      {2.675, 2, 0, "2.67"},  // stored just below the tie
      {1234.5, 0, 0, "1234"},
      {1235.5, 0, 0, "1236"},
      {-0.0, 2, 0, "-0.00"},
      {-0.0005, 2, 0, "-0.00"},
      {3.14159, 2, 8, "    3.14"},
      {-12345.678, 1, 3, "-12345.7"},  // a narrow width never cuts
      {1e21, 0, 0, "1000000000000000000000"},
      {0.1, 20, 0, "0.10000000000000000555"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A width of 8 around "3.14" gives four leading spaces.
    EXPECT_EQ(formatFixed(c.value, c.decimals, c.width), c.expected);
  }
}

struct ScientificCase {
  double value;
  int decimals, exponentDigits, width;
  const char* expected;
};

TEST(NumberText, FormatScientificWritesTheExponentInTheAskedDigits) {
  // 9.9999 with 2 decimals rounds the mantissa to 10.00, which becomes 1.00 with the exponent
  // raised from 0 to 1. An exponent of 300 needs three digits, so the asked 2 are exceeded, and
  // infinity is written as INF.
  const ScientificCase cases[] = {
      {1.5e9, 2, 4, 0, "1.50E+0009"},
      {-0.0005, 2, 4, 0, "-5.00E-0004"},
      {0.0, 2, 2, 0, "0.00E+00"},
      {9.9999, 2, 2, 0, "1.00E+01"},  // rounding carries into the exponent
      {1e-300, 1, 2, 0, "1.0E-300"},  // more digits than asked are kept
      {123.0, 0, 1, 0, "1E+2"},
      {42.0, 1, 3, 12, "    4.2E+001"},
      {std::numeric_limits<double>::infinity(), 2, 2, 0, "INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatScientific(c.value, c.decimals, c.exponentDigits, c.width), c.expected);
  }
}

TEST(NumberText, FormatShortestReadsBackToTheSameValue) {
  // The float overload gives "0.1" for 0.1f, not the longer digits of its value widened to double.
  EXPECT_EQ(formatShortest(0.1f), "0.1");
  EXPECT_EQ(formatShortest(1e20f), "1e+20");
  EXPECT_EQ(formatShortest(2.5), "2.5");
  // Includes the smallest negative subnormal and the largest finite double; each must parse back
  // to the identical value.
  for (const double v : {1.0 / 3.0, 123456.789, -4.9e-324, 1.7976931348623157e308}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(parseDouble(formatShortest(v)), v);
  }
  // 16777215 / 3 is exactly 5592405, below 2^24, so f is exact and must survive a trip through the
  // double parser and back to float.
  const float f = 16777215.0f / 3.0f;
  EXPECT_EQ(static_cast<float>(*parseDouble(formatShortest(f))), f);
}

// Arguments are the value, decimals, decimal separator, thousands separator and an optional width.
// 999.5 rounds to 1000 before grouping, giving "1,000". 12.25 is an exact tie and goes to the even
// 12.2, padded to seven characters.
TEST(NumberText, FormatGroupedSeparatesThousands) {
  EXPECT_EQ(formatGrouped(1234567.891, 2, ',', '.'), "1.234.567,89");
  EXPECT_EQ(formatGrouped(-1234.5, 1, ',', '.'), "-1.234,5");
  EXPECT_EQ(formatGrouped(100000, 0, ',', '.'), "100.000");
  EXPECT_EQ(formatGrouped(999.5, 0, '.', ','), "1,000");
  EXPECT_EQ(formatGrouped(12.25, 1, '.', ',', 7), "   12.2");
}

// parseDouble takes only a whole string in plain decimal syntax with an optional sign and
// exponent. Blanks, a comma, inf, nan, hex and out-of-range 1e400 give nullopt. parseInt accepts
// exactly the int64 range, so one past the maximum is refused, and it takes no fraction.
TEST(NumberText, ParseTakesOnlyAWholeNumber) {
  const struct {
    const char* text;
    std::optional<double> expected;
  } doubles[] = {
      {"1.5", 1.5},
      {"+2", 2.0},
      {"-0.25", -0.25},
      {"1e3", 1000.0},
      {".5", 0.5},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"+-1", std::nullopt},
      {"+", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : doubles) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDouble(c.text), c.expected);
  }
  const struct {
    const char* text;
    std::optional<std::int64_t> expected;
  } ints[] = {
      {"42", 42},
      {"+7", 7},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"1.0", std::nullopt},
      {"", std::nullopt},
      {"++1", std::nullopt},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseInt(c.text), c.expected);
  }
}

// Qt sets the process locale from the environment; a comma locale must not leak in.
TEST(NumberText, IgnoresTheProcessLocale) {
  // Passing nullptr only queries the current name. It is copied into a std::string because the
  // next setlocale call may overwrite the returned buffer.
  const char* old = setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  ASSERT_TRUE(lptest::ensureLocale("pt_BR.UTF-8")) << "cannot make a locale with a decimal comma";
  ASSERT_TRUE(setlocale(LC_NUMERIC, "pt_BR.UTF-8"));
  // Confirms the switch really gave a comma decimal point, so the checks below prove something.
  ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
  EXPECT_EQ(formatFixed(1.5, 2), "1.50");
  EXPECT_EQ(parseDouble("2.25"), 2.25);
  setlocale(LC_NUMERIC, saved.c_str());
}

class UserSeparators : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(profilePath(Profile::Windows)); }
};

// The profile overrides only the keys it holds; thousands and date separators come from the test's
// C locale until they are written too.
TEST_F(UserSeparators, TheProfileWinsKeyByKey) {
  std::string error;
  ASSERT_TRUE(writeProfileString(Profile::Windows, "intl", "sDecimal", ",", error)) << error;
  ASSERT_TRUE(writeProfileString(Profile::Windows, "intl", "sShortDate", "dd-MM-yyyy", error)) << error;
  const Separators s = userSeparators();
  EXPECT_EQ(s.decimal, ',');
  EXPECT_EQ(s.shortDate, "dd-MM-yyyy");
  // Not in the profile: from the C locale of the tests.
  EXPECT_EQ(s.thousands, ',');
  EXPECT_EQ(s.date, '/');

  // The section is matched without regard to case, so "INTL" updates the same intl section.
  ASSERT_TRUE(writeProfileString(Profile::Windows, "INTL", "sThousand", ".", error)) << error;
  ASSERT_TRUE(writeProfileString(Profile::Windows, "intl", "sDate", "-", error)) << error;
  EXPECT_EQ(userSeparators().thousands, '.');
  EXPECT_EQ(userSeparators().date, '-');
}

struct ShortDateCase {
  const char* name;
  const char* locale;
  // Fields give the case label, the LC_ALL value, the sShortDate to write (or none), and the
  // expected short date format and separators.
  const char* profileShortDate;  // nullptr: nothing in the profile
  const char* shortDate;
  char decimal, thousands;
};

// Locales that name no country (C, C.UTF-8, POSIX) give dd/MM/yyyy rather than M/d/yy. pt_BR gives
// a comma decimal and a dot for thousands, and a profile sShortDate overrides either locale's
// format.
TEST_F(UserSeparators, ShortDateFromProfileElseFromALocaleNamingACountry) {
  ASSERT_TRUE(lptest::ensureLocale("pt_BR.UTF-8")) << "cannot make pt_BR.UTF-8";
  const ShortDateCase cases[] = {
      {"C: no country, so not its M/d/yy", "C", nullptr, "dd/MM/yyyy", '.', ','},
      {"C.UTF-8", "C.UTF-8", nullptr, "dd/MM/yyyy", '.', ','},
      {"POSIX", "POSIX", nullptr, "dd/MM/yyyy", '.', ','},
      {"pt_BR", "pt_BR.UTF-8", nullptr, "dd/MM/yyyy", ',', '.'},
      {"profile over C.UTF-8", "C.UTF-8", "yyyy-MM-dd", "yyyy-MM-dd", '.', ','},
      {"profile over pt_BR", "pt_BR.UTF-8", "d/M/yy", "d/M/yy", ',', '.'},
  };
  for (const ShortDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed on every pass so one case's sShortDate cannot reach the next.
    std::filesystem::remove(profilePath(Profile::Windows));
    std::string error;
    if (c.profileShortDate)
      ASSERT_TRUE(writeProfileString(Profile::Windows, "intl", "sShortDate", c.profileShortDate, error)) << error;
    // LC_ALL is changed only around the userSeparators call and set back to C at once, so the
    // expectations and later tests run under C.
    setenv("LC_ALL", c.locale, 1);
    const Separators s = userSeparators();
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(s.shortDate, c.shortDate);
    EXPECT_EQ(s.date, '/');
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.thousands, c.thousands);
  }
}

}  // namespace
}  // namespace platform
