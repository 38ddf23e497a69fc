#pragma once
// How an export reports its progress; either callback may be empty.
#include <cstdint>
#include <functional>

namespace lpsheet {

struct ExportProgress {
  std::function<void(std::uint16_t day)> showDay;  // the workbook row being written
  std::function<void(int percent)> showGauge;

  void day(std::uint16_t d) const {
    if (showDay) showDay(d);
  }
  void gauge(int percent) const {
    if (showGauge) showGauge(percent);
  }
};

}  // namespace lpsheet
