#include "store/series/daily_calendar.h"

#include <algorithm>

#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/series/record_window.h"

namespace store {
namespace {

// Day 2 (1 January 1900) is the first Monday a day number can hold.
constexpr int kFirstMonday = 2;
constexpr int kMaxDays = 0xFFFF;

int week(int day) { return day - DiaDaSemana(static_cast<std::uint16_t>(day)); }
int weekdayOf(int day) { return DiaDaSemana(static_cast<std::uint16_t>(day)); }

// Business days from `start` to `day`, both business days: 0 for the same day.
int businessDaysBetween(int start, int day) {
  return (week(day) - week(start)) / 7 * 5 + weekdayOf(day) - weekdayOf(start);
}

// The business day `k` business days before the business day `day`.
int backBusinessDays(int day, int k) {
  const int target = day - k / 5 * 7;
  const int rest = k % 5;
  return rest <= weekdayOf(target) ? target - rest : target - rest - 2;
}

bool quotedOnBusinessDay(const TRegistroDia& r) { return r.Valido != 0 && DiaUtil(r.Data); }

}  // namespace

bool readDailyCalendar(TArquivoDeSerie& file, int capacity, std::vector<TRegistroDia>& items, std::string& error) {
  items.clear();
  if (capacity <= 0 || file.NumRegistros <= 0) return true;
  TRegistroDia lastQuoted;
  const int lastNumber = lastRecordWhere(file, file.NumRegistros, quotedOnBusinessDay, lastQuoted);
  if (lastNumber < 0) {
    error = file.errorText();
    return false;
  }
  if (lastNumber == 0) return true;

  const int end = lastQuoted.Data;
  const int windowStart = std::max(kFirstMonday, backBusinessDays(end, std::min(capacity, kMaxDays) - 1));
  int firstRead = 0;
  const auto records =
      readRecordsFrom(file, static_cast<std::uint16_t>(windowStart), lastNumber, lastQuoted.Data, firstRead);
  if (firstRead < 0) {
    error = file.errorText();
    return false;
  }
  // A file that starts inside the window starts its calendar on that week's Monday.
  int start = windowStart;
  if (firstRead == 1 && !records.empty()) start = std::max({windowStart, kFirstMonday, week(records.front().Data)});
  if (start > end) return true;

  items.resize(static_cast<std::size_t>(businessDaysBetween(start, end) + 1));
  int day = start;
  for (int weekday = weekdayOf(start); auto& item : items) {
    item.Data = static_cast<std::uint16_t>(day);
    day += weekday == 4 ? 3 : 1;
    weekday = weekday == 4 ? 0 : weekday + 1;
  }
  // Both are in ascending order: records on weekends or before the window match no item.
  auto item = items.begin();
  for (const auto& r : records) {
    while (item != items.end() && item->Data < r.Data) ++item;
    if (item == items.end()) break;
    if (item->Data == r.Data) *item = r;
  }
  return true;
}

}  // namespace store
