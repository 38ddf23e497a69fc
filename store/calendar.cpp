/*
 * Converts between day numbers and calendar dates with integer and floating-point formulas,
 * derives weekdays and business days from them, and counts business days less holidays. The
 * holiday list lives in one process-wide Holidays object: holidays() fills it from the file found
 * by findHolidayFile on its first call, and forgetHolidays() resets it so that the next call reads
 * the file again. TextoParaData checks every part of a text before converting it. initCalendar
 * sets Hoje, HojeDiaUtil and the month labels; updateToday refreshes only the first two.
 */
#include "store/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "store/process_values.h"

namespace store {
namespace {

constexpr std::size_t kMaxHolidays = 100;
constexpr std::size_t kMaxDateText = 12;
constexpr const char* kHolidayFileName = "FERIADOS.DAT";

// The day count before it is cut to 16 bits, so that callers can tell a date
// outside the day number's range.
long daysSince1899(long day, long month, long year) {
  // Two-digit years are shifted into 1950-2049; years of 100 and above are used as given.
  long y = year;
  if (year < 50) {
    y = year + 2000;
  } else if (year < 100) {
    y = year + 1900;
  }
  long e = y;
  long k = 0;
  // January and February count with the previous year, so that a leap day is added by e / 4 only
  // from March on.
  if (month < 3) {
    e = y - 1;
  } else {
    // This corrects the 31 days a month assumed below; month 3 gives k = trunc(3.5) = 3.
    k = static_cast<long>(0.4 * static_cast<double>(month) + 2.3);
  }
  // Example: 1/1/2000 gives e = 1999, k = 0, and 730000 + 0 + 1 + 499 - 693974 = 36526.
  return 365 * y + 31 * (month - 1) + day + e / 4 - k - 693974;
}

std::uint16_t firstBusinessDay(std::uint16_t month, std::uint16_t year) {
  // Only Saturdays and Sundays are skipped; holidays are not consulted.
  std::uint16_t day = CodificaData(1, month, year);
  while (!DiaUtil(day)) ++day;
  return day;
}

std::optional<std::filesystem::path> findHolidayFile() {
  std::error_code ec;
  // The error_code form lets a failing current directory fall through to the configuration folder
  // instead of throwing.
  const auto current = std::filesystem::current_path(ec);
  if (!ec) {
    if (auto found = platform::findCaseInsensitive(current / kHolidayFileName)) return found;
  }
  return platform::findCaseInsensitive(platform::configDir() / kHolidayFileName);
}

std::string_view trimBlanks(std::string_view s) {
  const auto start = s.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(start, end - start + 1);
}

Holidays loadHolidays() {
  Holidays holidayList;
  // This is set before any lookup, so a missing or unreadable file is not searched for again on
  // every call.
  holidayList.loaded = true;
  const auto holidayFile = findHolidayFile();
  if (!holidayFile) return holidayList;
  std::string content;
  // On a read failure the list stays empty with fileFound false and the reason in error.
  if (!platform::readWholeFile(*holidayFile, content, holidayList.error)) return holidayList;
  // parseHolidays returns a whole new object, so fileFound must be set after it.
  holidayList = parseHolidays(content);
  holidayList.fileFound = true;
  return holidayList;
}

Holidays& processHolidays() {
  static Holidays holidayList;
  return holidayList;
}

constexpr std::string_view kMarketLetters = "FGHJKMNQUVXZ";

}  // namespace

Holidays parseHolidays(std::string_view text) {
  Holidays holidayList;
  holidayList.loaded = true;
  std::string_view rest = text;
  // The cap counts days accepted before repeats are removed, so repeated lines can leave fewer
  // than 100.
  while (!rest.empty() && holidayList.days.size() < kMaxHolidays) {
    const auto lineEnd = rest.find('\n');
    const auto line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view{} : rest.substr(lineEnd + 1);
    const auto value = platform::parseInt(trimBlanks(line));
    // Lines that are not integers, or fall outside 0..65535, are skipped silently.
    if (value && *value >= 0 && *value <= 0xFFFF) holidayList.days.push_back(static_cast<std::uint16_t>(*value));
  }
  std::sort(holidayList.days.begin(), holidayList.days.end());
  holidayList.days.erase(std::unique(holidayList.days.begin(), holidayList.days.end()), holidayList.days.end());
  return holidayList;
}

std::uint16_t CodificaData(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  return static_cast<std::uint16_t>(daysSince1899(day, month, year));
}

void DecodificaData(std::uint16_t data, std::uint16_t& day, std::uint16_t& month, std::uint16_t& year) {
  const double n = data;
  // Example: 36526 gives y = 1999, t = 730563 - 730134 = 429, m = 14, day = 429 - 428 = 1.
  const double y = std::trunc((n + 693914.9) / 365.25);
  const double t = n + 694037.0 - std::trunc(y * 365.25);
  const double m = std::trunc(t / 30.6001);
  day = static_cast<std::uint16_t>(t - std::trunc(m * 30.6001));
  // m of 14 or 15 means January or February, which belong to the year after y; 14 gives month 1
  // and year 2000.
  month = static_cast<std::uint16_t>(m < 14 ? m - 1 : m - 13);
  year = static_cast<std::uint16_t>(month <= 2 ? y + 1 : y);
}

double DataParaDateTime(std::uint16_t data) { return static_cast<double>(data); }

// Example: 36526 gives 36531 % 7 = 5, a Saturday.
int DiaDaSemana(std::uint16_t data) {
  // Days 0 and 1 (a Saturday and a Sunday) must not give a negative weekday.
  return (static_cast<int>(data) + 5) % 7;
}

bool DiaUtil(std::uint16_t data) { return DiaDaSemana(data) < 5; }

// A Sunday goes back 6 days to its Monday; a Monday stays.
std::uint16_t SegundaDaSemana(std::uint16_t data) { return static_cast<std::uint16_t>(data - DiaDaSemana(data)); }

std::uint16_t DiaUtilAnterior(std::uint16_t data) {
  switch (DiaDaSemana(data)) {
    case 5: return static_cast<std::uint16_t>(data - 1);
    case 6: return static_cast<std::uint16_t>(data - 2);
    default: return data;
  }
}

std::uint16_t PrimeiroDiaUtilDoMes(std::uint16_t data) {
  std::uint16_t day, month, year;
  DecodificaData(data, day, month, year);
  return firstBusinessDay(month, year);
}

std::uint16_t PrimeiroDiaUtilDoMesSeguinte(std::uint16_t data) {
  std::uint16_t day, month, year;
  DecodificaData(data, day, month, year);
  if (month == 12) return firstBusinessDay(1, static_cast<std::uint16_t>(year + 1));
  return firstBusinessDay(static_cast<std::uint16_t>(month + 1), year);
}

int MesDoDia(std::uint16_t data) {
  std::uint16_t day, month, year;
  DecodificaData(data, day, month, year);
  return month;
}

std::uint16_t TextoParaData(std::string_view text) {
  if (text.size() > kMaxDateText) return 0;
  std::array<long, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto slash = text.find('/');
    const bool last = i + 1 == parts.size();
    // The first two parts must each end at a slash and the third must have none, so "1/2" and
    // "1/2/3/4" both give 0.
    if (last != (slash == std::string_view::npos)) return 0;
    const auto value = platform::parseInt(text.substr(0, slash));
    // Parts that do not fit the 16-bit arguments would wrap into another date.
    if (!value || *value < 0 || *value > 0xFFFF) return 0;
    parts[i] = static_cast<long>(*value);
    if (!last) text.remove_prefix(slash + 1);
  }
  const long days = daysSince1899(parts[0], parts[1], parts[2]);
  // Dates before day 1 or beyond 16 bits give 0 instead of wrapping into another day.
  if (days < 1 || days > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(days);
}

int DiasUteisEntre(std::uint16_t a, std::uint16_t b) {
  if (b < a) return 0;
  const auto& holidayList = holidays();
  int counted = 0;
  const int end = DiaDaSemana(b);
  // The walk counts the weekdays after a's weekday up to b's; Monday to the Wednesday nine days
  // later gives 2 here plus 5 for the one whole week, 7 in all.
  for (int w = DiaDaSemana(a); w != end;) {
    w = (w + 1) % 7;
    if (w < 5) ++counted;
  }
  counted += 5 * ((b - a) / 7);
  // A holiday on a weekend or listed twice must not take off a second day.
  for (const auto h : holidayList.days) {
    if (h > a && h <= b && DiaUtil(h)) --counted;
  }
  return counted;
}

int HoraMinutoAtual() {
  const auto now = platform::now();
  // 14:05 gives 1405.
  return now.hour * 100 + now.minute;
}

const Holidays& holidays() {
  auto& holidayList = processHolidays();
  if (!holidayList.loaded) holidayList = loadHolidays();
  return holidayList;
}

void forgetHolidays() { processHolidays() = Holidays{}; }

void updateToday() {
  const auto now = platform::now();
  // A four-digit year is used as given, since only years below 100 are shifted.
  Hoje = CodificaData(static_cast<std::uint16_t>(now.day), static_cast<std::uint16_t>(now.month),
                      static_cast<std::uint16_t>(now.year));
  HojeDiaUtil = DiaUtil(Hoje);
}

void initCalendar(bool marketLetters) {
  updateToday();
  for (std::size_t i = 0; i < monthLabels.size(); ++i)
    monthLabels[i] = marketLetters ? std::string(1, kMarketLetters[i]) : std::string(kDefaultMonthLabels[i]);
}

}  // namespace store
