#pragma once
// --time HH:MM: the clock stops at that minute of today for the rest of the run.
#include <string>

namespace lptool {

class FixedClock {
 public:
  // Raises platform::UsageError for a text that is not HH:MM.
  explicit FixedClock(const std::string& hhmm);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace lptool
