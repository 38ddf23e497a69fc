#pragma once
// The terminal's minute of the day, from the platform's clock.

namespace terminal {

// The minute of the day the clock shows: local hours x 60 + minutes - offset.
int clockMinute(int offset);

}  // namespace terminal
