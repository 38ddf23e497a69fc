#pragma once
// The one source of "now": tests fix it so that "today" is repeatable.
#include <functional>

namespace platform {

struct LocalDateTime {
  int year = 1900, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

LocalDateTime now();  // local time of the machine, unless a test source is set
// An empty function restores the machine clock.
void setClockSource(std::function<LocalDateTime()> source);

}  // namespace platform
