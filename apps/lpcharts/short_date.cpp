/*
 * Converts between the store's day numbers and dates typed in a short date pattern. Writing
 * decodes the day number into day, month and year and formats them with the platform's text
 * helper. Reading splits the text into three digit groups joined by single non-digits, assigns
 * them to day, month and year in the order the pattern's fields appear, lets the store's calendar
 * choose the century of a short year, and asks the store for the day number.
 */
#include "apps/lpcharts/short_date.h"

#include <array>
#include <cctype>

#include "platform/date_time_text.h"
#include "store/calendar.h"
#include "store/full_date.h"

namespace lpcharts {
namespace {

bool isField(char c) { return c == 'd' || c == 'M' || c == 'y'; }

// The fields of the pattern in their order, e.g. "dMy".
std::string fieldOrder(std::string_view pattern) {
  std::string order;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (isField(pattern[i]) && (i == 0 || pattern[i - 1] != pattern[i])) order += pattern[i];
  // A pattern without exactly the three distinct fields is read as day, month, year.
  if (order.size() != 3 || order.find('d') == std::string::npos || order.find('M') == std::string::npos ||
      order.find('y') == std::string::npos)
    return "dMy";
  return order;
}

}  // namespace

std::string shortDateText(std::uint16_t day, std::string_view pattern) {
  std::uint16_t d = 0, m = 0, y = 0;
  store::DecodificaData(day, d, m, y);
  return platform::shortDateText(d, m, y, pattern);
}

std::optional<std::uint16_t> readShortDate(std::string_view text, std::string_view pattern) {
  std::array<int, 3> parts{};
  std::array<std::size_t, 3> digits{};
  std::size_t part = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // A fourth group or a group of more than four digits refuses the text.
      if (part > 2 || ++digits[part] > 4) return std::nullopt;
      parts[part] = parts[part] * 10 + (c - '0');
    } else if (i == 0 || i + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text[i - 1])) || ++part > 2) {
      return std::nullopt;
    }
  }
  // Fewer than three groups, or an empty last group, is no date.
  if (part != 2 || digits[2] == 0) return std::nullopt;
  const std::string order = fieldOrder(pattern);
  int day = 0, month = 0, year = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (order[i] == 'd') day = parts[i];
    if (order[i] == 'M') month = parts[i];
    // A one- or two-digit year is stored as -1 - value, so that "00" still reads as negative: "05"
    // becomes -6.
    if (order[i] == 'y') year = digits[i] <= 2 ? -1 - parts[i] : parts[i];
  }
  if (year < 0) {
    // The store's own window for short years.
    std::uint16_t d = 0, m = 0, y = 0;
    // Encoding 1 January of the short year and decoding it again lets the store's calendar pick
    // the century.
    store::DecodificaData(store::CodificaData(1, 1, static_cast<std::uint16_t>(-1 - year)), d, m, y);
    year = y;
  }
  const auto found = store::dayNumberOfDate(day, month, year);
  // Before 1 March 1900 the store's calendar writes other days back (its
  // count follows the spreadsheets' from then on): such a date is refused.
  constexpr std::uint16_t kFirstOfMarch1900 = 61;
  if (found && *found < kFirstOfMarch1900) return std::nullopt;
  return found;
}

}  // namespace lpcharts
