#pragma once
// Calendar dates and day numbers (days after 30 December 1899, real calendar,
// as the platform's date-time values count them).
#include <QDate>

#include <cstdint>
#include <optional>

namespace lpbulk {

// nullopt for an invalid date or one outside 31/12/1899 to 04/06/2079.
std::optional<std::uint16_t> dayNumberOf(const QDate& date);
QDate dateOfDayNumber(std::uint16_t day);

}  // namespace lpbulk
