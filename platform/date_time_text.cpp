/*
 * Formats dates by walking a short date pattern in runs of equal characters, and formats moments
 * as that date followed by the time.
 */
#include "platform/date_time_text.h"

#include "platform/number_text.h"

namespace platform {
namespace {

std::string padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::string shortDateText(int day, int month, int year, std::string_view pattern) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == 'd')
      text += padded(day, run >= 2 ? 2 : 1);
    else if (c == 'M')
      text += padded(month, run >= 2 ? 2 : 1);
    else if (c == 'y')
      text += run <= 2 ? padded(year % 100, 2) : padded(year, 4);
    else
      text.append(run, c);
    i += run;
  }
  return text;
}

std::string shortDateTimeText(const LocalDateTime& moment) {
  // The date pattern is the user's short date setting; hours, minutes and seconds are always two
  // digits.
  return shortDateText(moment.day, moment.month, moment.year, userSeparators().shortDate) + ' ' +
         padded(moment.hour, 2) + ':' + padded(moment.minute, 2) + ':' + padded(moment.second, 2);
}

}  // namespace platform
