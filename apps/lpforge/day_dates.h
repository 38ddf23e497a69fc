#pragma once
// The date fields' dates and the store's day numbers (real calendar).
#include <QDate>

#include <cstdint>

#include "store/full_date.h"

namespace lpforge {

// 0 for no date or one outside the day numbers.
inline std::uint16_t dayOfDate(const QDate& date) {
  return store::dayNumberOfDate(date.day(), date.month(), date.year()).value_or(0);
}
inline QDate dateOfDay(std::uint16_t day) { return QDate(1899, 12, 30).addDays(day); }

}  // namespace lpforge
