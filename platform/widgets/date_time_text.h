#pragma once
// A moment as the user reads it: the short date, a blank and "hh:mm:ss".
#include <string>

#include "platform/clock.h"

namespace platform {

std::string shortDateTimeText(const LocalDateTime& moment);

}  // namespace platform
