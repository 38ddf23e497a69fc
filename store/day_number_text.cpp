/*
 * Writes a day number as "dd/mm/yyyy", with day and month padded to two digits by twoDigits and
 * the year unpadded, as DecodificaData gives it.
 */
#include "store/day_number_text.h"

#include "store/calendar.h"

namespace store {

std::string twoDigits(int value) {
  const std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

std::string dayNumberText(std::uint16_t day) {
  std::uint16_t d, m, a;
  DecodificaData(day, d, m, a);
  return twoDigits(d) + "/" + twoDigits(m) + "/" + std::to_string(a);
}

}  // namespace store
