/*
 * Gives the current local minute of the day, minus a caller's offset.
 */
#include "terminal/assets/terminal_clock.h"

#include "platform/clock.h"

namespace terminal {

int clockMinute(int offset) {
  const auto now = platform::now();
  return now.hour * 60 + now.minute - offset;
}

}  // namespace terminal
