#pragma once
// What a multichart drawing shows, without widgets: each chosen series loaded on
// its own, rescaled so that its reference close reads 1, and the titles that
// describe the lines. The chart builder turns this into a chart.
#include <cstdint>
#include <string>
#include <vector>

#include "store/series/parametros_da_serie.h"

namespace store {
class TSerieAbstrata;
}

namespace lpcharts {

// 100% is the series' average close, or its close on a day.
struct ChartReference {
  bool average = true;
  std::uint16_t day = 0;  // date mode: the day number of the typed date
  std::string text;       // date mode: the date as the user typed it
};

// One series of the choice: what GetSeriesDef and GetSeriesName give.
struct SeriesChoice {
  store::ParametrosDaSerie definition;
  std::string name;
};

struct ChartTitles {
  std::string chart;      // "Fechamentos indexados com IGPM.LP"
  std::string valueAxis;  // "100% = média"
};

struct ChartPoint {
  std::uint16_t day = 0;
  double value = 0;  // close / base
};

struct ChartLine {
  std::string title;
  double base = 0;
  std::vector<ChartPoint> points;  // one per valid item, in item order
};

// The titles follow the first series' definition (they all share it).
ChartTitles chartTitles(const store::ParametrosDaSerie& first, const ChartReference& reference);

// The close that reads as 1: the series' average, or the close of the last traded
// item dated on or before the reference day. Raises store::EStoreError with the
// user's text when there is none; `name` is the series' short name.
double baseOf(const store::TSerieAbstrata& serie, const ChartReference& reference, const std::string& name);

// Loads the series, takes its base and its rescaled closes, and frees it again, so
// that only one series is held at a time. False, with the reason naming the
// series, when it does not load or has no base.
bool loadLine(const SeriesChoice& choice, const ChartReference& reference, ChartLine& line, std::string& error);

}  // namespace lpcharts
