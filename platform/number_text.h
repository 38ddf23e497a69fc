#pragma once
// Numbers to text and back for files and exports. None of this depends on the
// process locale (Qt calls setlocale, after which printf and strtod may use a
// comma); the separators a program wants are applied explicitly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a number is written: `decimals` digits after the point, in scientific
// notation or not. Exports that write numbers as cells pass it on as a format.
struct Notation {
  int decimals = 2;
  bool scientific = false;
};

// "%*.*f" in the C locale: `decimals` digits after ".", right-aligned with blanks in
// at least `width` characters. Rounds the exact binary value to nearest, ties to even.
std::string formatFixed(double value, int decimals, int width = 0);
// "%*.*E" with the exponent written in `exponentDigits` digits and always signed:
// formatScientific(1.5e9, 2, 4) is "1.50E+0009".
std::string formatScientific(double value, int decimals, int exponentDigits, int width = 0);
// The same texts appended to `out`, without allocating for each number (export loops).
void appendFixed(std::string& out, double value, int decimals, int width = 0);
void appendScientific(std::string& out, double value, int decimals, int exponentDigits, int width = 0);
// Shortest decimal text that reads back to the same single (or double).
std::string formatShortest(float value);
std::string formatShortest(double value);
// Fixed decimals with a thousands separator between groups of three digits.
std::string formatGrouped(double value, int decimals, char decimalSeparator, char thousandsSeparator, int width = 0);

// Whole text, "." as decimal point, optional sign; surrounding blanks are not allowed,
// nor "inf" and "nan", nor values beyond the range of a double.
std::optional<double> parseDouble(std::string_view text);
std::optional<std::int64_t> parseInt(std::string_view text);

// The user's separators and short date format: from the profile's "intl" section
// (sDecimal, sThousand, sDate, sShortDate) when present, else from the system locale;
// a locale naming no country (C, C.UTF-8, POSIX) leaves the date as "dd/MM/yyyy".
struct Separators {
  char decimal = '.';
  char thousands = ',';
  char date = '/';
  std::string shortDate = "dd/MM/yyyy";
};
Separators userSeparators();
// Applies a locale's strftime date format ("%d/%m/%Y") to `out`: the short date
// becomes "dd/MM/yyyy" and the first ASCII literal between fields the date separator.
// A format with nothing usable leaves `out` as it was.
void applyLocaleDateFormat(std::string_view format, Separators& out);

}  // namespace platform
