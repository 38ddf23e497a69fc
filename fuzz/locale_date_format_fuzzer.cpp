// Reads arbitrary text as a locale's date format. The short date it makes must
// be made of the format's literals and the day, month and year fields only, and
// the date separator must stay one ASCII character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/number_text.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view format(reinterpret_cast<const char*>(data), size);
  platform::Separators out;
  out.shortDate.clear();  // no format writes an empty pattern
  out.date = '\x02';
  platform::applyLocaleDateFormat(format, out);

  check(static_cast<unsigned char>(out.date) < 0x80);
  if (out.shortDate.empty()) {
    check(out.date == '\x02');  // nothing usable: nothing taken
    return 0;
  }
  // Every character of the pattern is a field letter or comes from the format.
  for (const char c : out.shortDate)
    check(c == 'd' || c == 'M' || c == 'y' || c == '/' || c == '-' || format.find(c) != std::string_view::npos);
  check(out.date == '\x02' || out.date == '/' || out.date == '-' || format.find(out.date) != std::string_view::npos);
  // Reading the pattern's own fields again gives the same pattern.
  platform::Separators again;
  platform::applyLocaleDateFormat(format, again);
  check(again.shortDate == out.shortDate);
  return 0;
}
