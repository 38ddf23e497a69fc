#pragma once
// Dates and moments as the user reads them.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// A date in a short date pattern ("dd/MM/yyyy", "d/M/yy", "yyyy-MM-dd"): runs
// of d and M give one or two digits, y or yy two and longer runs four; any
// other character is copied.
std::string shortDateText(int day, int month, int year, std::string_view pattern);
// The user's short date, a blank and "hh:mm:ss".
std::string shortDateTimeText(const LocalDateTime& moment);

}  // namespace platform
