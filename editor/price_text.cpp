/*
 * Formats prices, days and factors for the editor and reads the numbers a user types, using the
 * program's decimal separator in both directions. Reading goes through normalized, which rewrites
 * the text into the plain form std::from_chars accepts, and then fromText, which requires the
 * whole text to be consumed and the value to be finite; parseUserReal adds the short real's range.
 * Writing picks the decimals by magnitude in priceNotation, hands them to the platform's fixed or
 * scientific writer, and then swaps "." for the program's separator in the appended part only.
 */
#include "editor/price_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/number_text.h"
#include "store/day_number_text.h"
#include "store/formatters.h"

namespace store::editor {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text in the form from_chars reads ("." as the point, no grouping, no
// leading "+"); empty when it is not a plain decimal number.
std::string normalized(std::string_view text, bool grouping) {
  const NumberSeparators separators = programSeparators();
  text = trimmed(text);
  std::string out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  int digits = 0;
  int groupDigits = 0;  // digits since the last thousands separator
  bool grouped = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      out += c;
      ++digits;
      ++groupDigits;
    } else if (grouping && c == separators.thousands && c != separators.decimal) {
      // The first group may hold one to three digits and every later group exactly three:
      // "1.234.567" passes, while "1234.567" and "1.23.456" are refused here.
      if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return {};
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
  }
  // The last group must also have three digits, so with "." grouping "12.34" is refused rather
  // than read as 1234.
  if (grouped && groupDigits != 3) return {};
  if (i < text.size() && text[i] == separators.decimal) {
    out += '.';
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) out += text[i];
  }
  // Integer and fraction digits are counted together, so a lone sign or point is refused while
  // ".5" goes on.
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    const std::size_t first = i;
    for (; i < text.size() && isDigit(text[i]); ++i) out += text[i];
    if (i == first) return {};
  }
  // Anything left over refuses the whole text: "0x1" stops at the "x", and "inf" or "nan" already
  // failed for having no digits.
  return i == text.size() ? out : std::string();
}

template <class T>
std::optional<T> fromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // An out-of-range result sets ec, and the isfinite test refuses any infinity that gets through.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// A float holds larger values than this; parseUserReal refuses them.
const float kLargestShortReal = std::ldexp(2.0f - std::ldexp(1.0f, -23), 126);

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // The last non-blank exists whenever the first does, so the length is at least one.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

platform::Notation priceNotation(double x) {
  const double a = std::fabs(x);
  // Zero is tested before the magnitude bands; otherwise 0 < 0.01 would send it to scientific
  // notation.
  if (x == 0) return {0, false};
  // For example, 12.5 falls in the a < 99 band and gets three decimals; 0.05 gets six; 2000000
  // goes scientific.
  if (a > 1000000 || a < 0.01) return {3, true};
  if (a < 0.099) return {6, false};
  if (a < 0.99) return {5, false};
  if (a < 9.9) return {4, false};
  if (a < 99) return {3, false};
  if (a < 999) return {2, false};
  if (a < 9999) return {1, false};
  return {0, false};
}

void appendPrice(std::string& out, int width, double x, char decimalPoint) {
  const std::size_t start = out.size();
  const platform::Notation notation = priceNotation(x);
  if (x == 0) {
    out += '0';
    return;
  }
  if (notation.scientific) {
    // Above a million the width is ignored.
    platform::appendScientific(out, x, notation.decimals, 3, std::fabs(x) > 1000000 ? 0 : width);
  } else {
    platform::appendFixed(out, x, notation.decimals, width);
  }
  // Only the characters appended here are rewritten, so text already in `out` keeps its points.
  if (decimalPoint != '.') std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', decimalPoint);
}

std::string FormataPreco(int width, double x) {
  std::string text;
  appendPrice(text, width, x, programSeparators().decimal);
  return text;
}

void appendDayText(std::string& out, std::uint16_t day) {
  if (day == 0) {
    out += "**/**/****";
    return;
  }
  out += dayNumberText(day);
}

std::string TextoDoDia(std::uint16_t day) {
  std::string text;
  appendDayText(text, day);
  return text;
}

std::optional<float> parseUserReal(std::string_view text, bool grouping) {
  const auto value = fromText<float>(normalized(text, grouping));
  // A value that fits a float but lies beyond the short real's range is refused like unreadable
  // text.
  if (!value || std::fabs(*value) > kLargestShortReal) return std::nullopt;
  return value;
}

// No grouping and no range limit beyond finiteness.
std::optional<double> parseUserDouble(std::string_view text) { return fromText<double>(normalized(text, false)); }

std::string shortestUserText(double value) {
  std::string text = platform::formatShortest(value);
  const char decimal = programSeparators().decimal;
  // The separator is swapped so that parseUserDouble, which expects the program's separator, reads
  // the text back.
  if (decimal != '.') std::replace(text.begin(), text.end(), '.', decimal);
  return text;
}

}  // namespace store::editor
