#include "apps/lpbulk/date_day_number.h"

#include "store/full_date.h"

namespace lpbulk {

// An invalid QDate has day, month and year 0: no real date.
std::optional<std::uint16_t> dayNumberOf(const QDate& date) {
  return store::dayNumberOfDate(date.day(), date.month(), date.year());
}

QDate dateOfDayNumber(std::uint16_t day) { return QDate(1899, 12, 30).addDays(day); }

}  // namespace lpbulk
