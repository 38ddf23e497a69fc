/*
 * Parses --time as exactly HH:MM and replaces the platform clock with one fixed at that minute of
 * today until the object is destroyed.
 */
#include "tools/lptool/fixed_clock.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/usage_error.h"

namespace lptool {

FixedClock::FixedClock(const std::string& hhmm) {
  const auto colon = hhmm.find(':');
  // "09:30" passes; "9:30" (colon at 1) and "09:300" (size 6) are refused.
  const auto hour = colon == 2 ? platform::parseInt(hhmm.substr(0, 2)) : std::nullopt;
  const auto minute = colon == 2 && hhmm.size() == 5 ? platform::parseInt(hhmm.substr(3)) : std::nullopt;
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
    throw platform::UsageError("--time precisa de HH:MM: " + hhmm);
  // The date is taken once from the real clock, and the lambda holds its own copy.
  platform::LocalDateTime fixed = platform::now();
  fixed.hour = static_cast<int>(*hour);
  fixed.minute = static_cast<int>(*minute);
  fixed.second = fixed.millisecond = 0;
  platform::setClockSource([fixed] { return fixed; });
}

// Hands the clock source an empty function.
FixedClock::~FixedClock() { platform::setClockSource({}); }

}  // namespace lptool
