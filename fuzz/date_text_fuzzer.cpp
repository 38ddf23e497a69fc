// Reads arbitrary text with both date readers of the command lines. What either
// accepts must name a real day that writes back to a text read as the same day,
// and where both accept the same text after 1 March 1900 they must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "store/calendar.h"
#include "store/full_date.h"

using fuzzing::check;

namespace {

std::string dayText(int d, int m, int y) {
  return std::to_string(d) + "/" + std::to_string(m) + "/" + std::to_string(y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto full = store::parseFullDate(text);
  if (full) {
    check(full->month >= 1 && full->month <= 12 && full->day >= 1 && full->day <= 31);
    check(store::dayNumberOfDate(full->day, full->month, full->year) == full->dayNumber);
    const auto again = store::parseFullDate(dayText(full->day, full->month, full->year));
    check(again && again->dayNumber == full->dayNumber);
  }

  const std::uint16_t day = store::TextoParaData(text);
  if (day != 0) {
    std::uint16_t d, m, y;
    store::DecodificaData(day, d, m, y);
    check(store::CodificaData(d, m, y) == day);
    check(store::TextoParaData(dayText(d, m, y)) == day);
    // 1 March 1900 onwards the two calendars give the same numbers.
    if (full && day >= store::CodificaData(1, 3, 1900) && full->year >= 1900) check(full->dayNumber == day);
  }
  return 0;
}
