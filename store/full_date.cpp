/*
 * Turns a "d/m/yyyy" text, or its three parts, into a day number with std::chrono's calendar,
 * refusing impossible dates instead of wrapping them. Unlike CodificaData it follows the real
 * calendar before 1 March 1900.
 */
#include "store/full_date.h"

#include <chrono>
#include <limits>

namespace store {
namespace {

// Only ASCII digits pass, and the length bounds keep the value far below int's range.
std::optional<int> digits(std::string_view text, std::size_t minimum, std::size_t maximum) {
  if (text.size() < minimum || text.size() > maximum) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::uint16_t> dayNumberOfDate(int dayOfMonth, int monthNumber, int yearNumber) {
  using namespace std::chrono;
  // The calendar types keep only the low bits of what they are given: out-of-range
  // parts must not wrap into valid ones.
  if (dayOfMonth < 1 || dayOfMonth > 31 || monthNumber < 1 || monthNumber > 12 || yearNumber < 1899 ||
      yearNumber > 2079)
    return std::nullopt;
  const year_month_day data{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                            day{static_cast<unsigned>(dayOfMonth)}};
  // ok() refuses days the month does not have, such as 31 April or 29 February outside leap years.
  if (!data.ok()) return std::nullopt;
  const auto dayNumberFound = (sys_days{data} - sys_days{year{1899} / December / 30}).count();
  // Dates in range but before 31 December 1899 give a count below 1 and are refused.
  if (dayNumberFound < 1 || dayNumberFound > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return static_cast<std::uint16_t>(dayNumberFound);
}

std::optional<FullDate> parseFullDate(std::string_view text) {
  const auto slash = text.find('/');
  const auto otherSlash = slash == std::string_view::npos ? slash : text.find('/', slash + 1);
  // Exactly two slashes are needed; a third one falls into the year part and fails its digit
  // check.
  if (otherSlash == std::string_view::npos) return std::nullopt;
  const auto dayOfMonth = digits(text.substr(0, slash), 1, 2);
  const auto monthNumber = digits(text.substr(slash + 1, otherSlash - slash - 1), 1, 2);
  // The year needs exactly four digits, day and month one or two, as in "7/3/2000".
  const auto yearNumber = digits(text.substr(otherSlash + 1), 4, 4);
  if (!dayOfMonth || !monthNumber || !yearNumber) return std::nullopt;
  const auto dayNumberFound = dayNumberOfDate(*dayOfMonth, *monthNumber, *yearNumber);
  if (!dayNumberFound) return std::nullopt;
  return FullDate{*dayOfMonth, *monthNumber, *yearNumber, *dayNumberFound};
}

}  // namespace store
