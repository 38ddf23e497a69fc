/*
 * Converts numbers to text and back with std::to_chars and std::from_chars, which ignore the
 * process locale, and adds padding, digit grouping and exponent width by hand. The append
 * functions write into the caller's string through stack buffers and the format functions wrap
 * them, while toChars builds heap strings for formatGrouped and for more than 64 fixed decimals.
 * Separators come in two layers: localeSeparators reads the environment's locale through newlocale
 * and nl_langinfo_l and turns its strftime date format into a pattern with applyLocaleDateFormat.
 * userSeparators then lets the win.ini intl keys override each value.
 */
#include "platform/number_text.h"

#include <langinfo.h>
#include <locale.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/ini_file.h"

namespace platform {
namespace {

// Fixed output of a double needs at most 309 integer digits, a sign and a point.
constexpr std::size_t kFixedSlack = 320;

// Pads on the left only. A width of zero or less, or text already that wide, adds nothing, and
// nothing is cut.
void appendPadded(std::string& out, std::string_view text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out.append(text);
}

std::string toChars(double value, std::chars_format format, int precision) {
  precision = std::max(precision, 0);
  // Negative precision counts as 0. Then 320 spare chars plus the precision hold any fixed text,
  // and the buffer is cut to what to_chars wrote.
  std::string buffer(kFixedSlack + static_cast<std::size_t>(precision), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

template <typename T>
std::string shortest(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Works on ASCII only, so nan and inf become NAN and INF as with %E, without the locale-dependent
// toupper.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A separator is one ASCII character; anything else (empty, or a multi-byte
// space of some locales) leaves the default.
void takeSeparator(std::string_view text, char& target) {
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) target = text[0];
}

// The locale the C library takes dates from, by its own order of the variables.
std::string_view timeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  return "C";
}

// "pt_BR.UTF-8" names a country; "C", "C.UTF-8" and "POSIX" do not, and their
// "%m/%d/%y" is an order no user of the suite writes dates in.
bool namesCountry(std::string_view locale) {
  // Only the part before "." or "@" is searched for "_": "pt_BR.UTF-8" gives "pt_BR", a country,
  // and "C.UTF-8" gives "C", none.
  return locale.substr(0, locale.find_first_of(".@")).find('_') != std::string_view::npos;
}

Separators localeSeparators() {
  Separators out;
  const locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
  if (locale == nullptr) return out;
  takeSeparator(nl_langinfo_l(RADIXCHAR, locale), out.decimal);
  takeSeparator(nl_langinfo_l(THOUSEP, locale), out.thousands);
  if (namesCountry(timeLocaleName())) applyLocaleDateFormat(nl_langinfo_l(D_FMT, locale), out);
  // Freed only after every nl_langinfo_l string has been copied, since those strings belong to the
  // locale object.
  freelocale(locale);
  return out;
}

}  // namespace

void appendFixed(std::string& out, double value, int decimals, int width) {
  // Exports call this per cell: format on the stack unless the text could not fit there.
  char buffer[kFixedSlack + 64];
  decimals = std::max(decimals, 0);
  // Up to 64 decimals, the 384-char stack buffer holds any double's fixed text (309 digits, sign,
  // point, decimals); more decimals go through the heap.
  if (static_cast<std::size_t>(decimals) > 64) {
    appendPadded(out, toChars(value, std::chars_format::fixed, decimals), width);
    return;
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  appendPadded(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), width);
}

void appendScientific(std::string& out, double value, int decimals, int exponentDigits, int width) {
  // A limit of 300 decimals keeps the longest text (sign, digit, point, 300 digits, "e+308")
  // inside the 400-char buffer.
  decimals = std::clamp(decimals, 0, 300);
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  if (e == std::string_view::npos) {  // nan, inf
    appendPadded(out, upper(std::string(text)), width);
    return;
  }
  // to_chars writes at least two exponent digits; widen or narrow them to the request.
  std::string_view digits = text.substr(e + 2);
  // Leading zeros go, but one digit always stays: "09" gives "9", "00" gives "0", and "308" stays.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const auto wanted = static_cast<std::size_t>(std::max(exponentDigits, 1));
  // A request below 1 means 1. Digits are only padded, never cut, so 1e308 with 2 wanted still
  // shows "308".
  const std::size_t zeros = digits.size() < wanted ? wanted - digits.size() : 0;
  // Width is measured on the final text before any part is appended. For 1.5e9 with 2 decimals and
  // 4 digits, to_chars gives "1.50e+09", e is 4, digits is "9", zeros is 3 and length is 10, and
  // "1.50E+0009" is written.
  const std::size_t length = e + 2 + zeros + digits.size();
  if (width > 0 && length < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - length, ' ');
  out.append(text.substr(0, e));
  out += 'E';
  out += text[e + 1];
  out.append(zeros, '0');
  out.append(digits);
}

std::string formatFixed(double value, int decimals, int width) {
  std::string text;
  appendFixed(text, value, decimals, width);
  return text;
}

std::string formatScientific(double value, int decimals, int exponentDigits, int width) {
  std::string text;
  appendScientific(text, value, decimals, exponentDigits, width);
  return text;
}

std::string formatShortest(float value) { return shortest(value); }
std::string formatShortest(double value) { return shortest(value); }

std::string formatGrouped(double value, int decimals, char decimalSeparator, char thousandsSeparator, int width) {
  const std::string plain = toChars(value, std::chars_format::fixed, decimals);
  std::string out;
  const std::size_t digitsBegin = (!plain.empty() && plain[0] == '-') ? 1 : 0;
  if (digitsBegin < plain.size() && !std::isdigit(static_cast<unsigned char>(plain[digitsBegin]))) {
    appendPadded(out, plain, width);  // nan, inf
    return out;
  }
  const std::size_t point = std::min(plain.find('.'), plain.size());
  std::string grouped = plain.substr(0, digitsBegin);
  for (std::size_t i = digitsBegin; i < point; ++i) {
    // A separator goes before each digit that starts a group of three, counted back from the
    // point. "-1234567.50" has its point at 8, so separators go before indexes 2 and 5, giving
    // "-1,234,567.50".
    if (i > digitsBegin && (point - i) % 3 == 0) grouped += thousandsSeparator;
    grouped += plain[i];
  }
  if (point < plain.size()) {
    grouped += decimalSeparator;
    grouped.append(plain, point + 1);
  }
  appendPadded(out, grouped, width);
  return out;
}

std::optional<double> parseDouble(std::string_view text) {
  // from_chars takes no leading "+", so one is dropped, but not before "-": "+-5" keeps it and
  // fails, as does a lone "+".
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be read, so "1.5x" and " 1.5" fail. A value outside a double's range gives
  // result_out_of_range.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;  // "inf" and "nan" are no numbers in our files
  return value;
}

std::optional<std::int64_t> parseInt(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

void applyLocaleDateFormat(std::string_view format, Separators& out) {
  std::string pattern;
  char separator = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Outside a field each character is kept as a literal, a "%" ending the text included, and the
    // first non-alphanumeric one becomes the separator.
    if (format[i] != '%' || i + 1 >= format.size()) {
      if (!separator && !std::isalnum(static_cast<unsigned char>(format[i]))) separator = format[i];
      pattern += format[i];
      continue;
    }
    char field = format[++i];
    // Glibc flags and widths ("%-d", "%Ey", "%Od") don't change the field.
    while ((field == '-' || field == '_' || field == '0' || field == '^' || field == '#' || field == 'E' ||
            field == 'O') &&
           i + 1 < format.size())
      field = format[++i];
    // "%d/%m/%Y" gives "dd/MM/yyyy" with "/", and "%-d.%m.%y" gives "dd.MM.yy" with ".", the flag
    // skipped.
    switch (field) {
      case 'd': pattern += "dd"; break;
      case 'e': pattern += "d"; break;
      case 'm': pattern += "MM"; break;
      case 'b':
      case 'h': pattern += "MMM"; break;
      case 'B': pattern += "MMMM"; break;
      case 'y': pattern += "yy"; break;
      case 'Y': pattern += "yyyy"; break;
      case 'D':
        pattern += "MM/dd/yy";
        separator = separator ? separator : '/';
        break;
      case 'F':
        pattern += "yyyy-MM-dd";
        separator = separator ? separator : '-';
        break;
      case '%': pattern += '%'; break;
      default: break;  // weekday names and the like have no place in a short date
    }
  }
  if (pattern.empty()) return;
  out.shortDate = pattern;
  if (separator && static_cast<unsigned char>(separator) < 0x80) out.date = separator;
}

Separators userSeparators() {
  Separators out = localeSeparators();
  const auto fromProfile = [](const char* key) { return readProfileString(Profile::Windows, "intl", key); };
  // A missing or empty key, or a value longer than one char, keeps the locale's separator.
  takeSeparator(fromProfile("sDecimal"), out.decimal);
  takeSeparator(fromProfile("sThousand"), out.thousands);
  takeSeparator(fromProfile("sDate"), out.date);
  if (const std::string shortDate = fromProfile("sShortDate"); !shortDate.empty()) out.shortDate = shortDate;
  return out;
}

}  // namespace platform
