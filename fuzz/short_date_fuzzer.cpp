// Reads arbitrary text as a date typed in the user's short date format. What is
// accepted must name a day that writes back, in a four-digit-year pattern, to a
// text read as the same day.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/lpcharts/short_date.h"
#include "fuzz/fuzz_check.h"

using fuzzing::check;

namespace {

constexpr std::array<std::string_view, 4> kPatterns = {"dd/MM/yyyy", "d/M/yy", "M/d/yyyy", "yyyy-MM-dd"};
constexpr std::array<std::string_view, 4> kFullYearPatterns = {"dd/MM/yyyy", "d/M/yyyy", "M/d/yyyy", "yyyy-MM-dd"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t which = data[0] % kPatterns.size();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto day = lpcharts::readShortDate(text, kPatterns[which]);
  if (!day) return 0;
  check(*day >= 1);
  const std::string_view pattern = kFullYearPatterns[which];
  check(lpcharts::readShortDate(lpcharts::shortDateText(*day, pattern), pattern) == day);
  return 0;
}
