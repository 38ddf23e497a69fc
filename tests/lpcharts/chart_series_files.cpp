/*
 * Builds the quote series that the chart tests load, and computes the tab-separated values text a
 * chart of them must produce without using any chart code.
 */
#include "tests/lpcharts/chart_series_files.h"

#include <cstdio>

#include "platform/number_text.h"
#include "tests/store/lp_fixture.h"

namespace lptest {

std::vector<store::TRegistroLP> chartQuotes(int weeks, float firstClose, float step) {
  std::vector<store::TRegistroLP> days;
  float close = firstClose;
  for (int week = 0; week < weeks; ++week)
    for (int weekday = 0; weekday < 5; ++weekday) {
      const auto day = static_cast<std::uint16_t>(kChartMonday + week * 7 + weekday);
      days.push_back(lpDay(day, close, close + 1, close - 1, close));
      close += step;
    }
  return days;
}

std::string expectedValues(const std::vector<std::pair<std::string, std::vector<store::TRegistroLP>>>& series,
                           std::uint16_t baseDay) {
  std::string text = "Serie\tData\tValor\n";
  for (const auto& [name, days] : series) {
    // The base starts as the average close. When baseDay is set, it becomes the last close on or
    // before that day, which needs the days in ascending order; a baseDay before every day leaves
    // the average.
    double base = 0;
    for (const auto& d : days) base += d.Fechamento;
    base /= static_cast<double>(days.size());
    if (baseDay != 0)
      for (const auto& d : days)
        if (d.Data <= baseDay) base = d.Fechamento;
    for (const auto& d : days) {
      // Day numbers from 1 January 2024 on: a plain count of the days of each month.
      int day = d.Data - kChartMonday + 1, month = 1;
      // February has 29 days here, so the walk is right only for dates within 2024.
      for (const int length : {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}) {
        if (day <= length) break;
        day -= length;
        ++month;
      }
      char date[32];
      std::snprintf(date, sizeof date, "%02d/%02d/2024", day, month);
      text += name + "\t" + date + "\t" + platform::formatShortest(d.Fechamento / base) + "\n";
    }
  }
  return text;
}

}  // namespace lptest
