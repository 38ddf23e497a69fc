#include "date_day_number.h"

#include <limits>

namespace lpbulk {
namespace {

const QDate kDayZero(1899, 12, 30);

}  // namespace

std::optional<std::uint16_t> dayNumberOf(const QDate& date) {
  if (!date.isValid()) return std::nullopt;
  const qint64 day = kDayZero.daysTo(date);
  if (day < 1 || day > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return static_cast<std::uint16_t>(day);
}

QDate dateOfDayNumber(std::uint16_t day) { return kDayZero.addDays(day); }

}  // namespace lpbulk
