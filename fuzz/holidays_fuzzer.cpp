// Reads arbitrary bytes as a FERIADOS.DAT: the list must be ascending without
// repeats, within the cap, and every day must be a line of the text; writing
// the list back one day a line must read as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "store/calendar.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const store::Holidays list = store::parseHolidays(text);
  check(list.loaded && list.days.size() <= 100);
  std::string written;
  for (std::size_t i = 0; i < list.days.size(); ++i) {
    check(i == 0 || list.days[i - 1] < list.days[i]);
    const std::string line = std::to_string(list.days[i]);
    check(text.find(line) != std::string_view::npos);
    written += line + "\r\n";
  }
  check(store::parseHolidays(written).days == list.days);
  return 0;
}
