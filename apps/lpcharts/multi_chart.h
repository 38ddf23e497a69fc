#pragma once
// The one place that turns a drawing into a Qt chart: the window, the PNG and
// the values output all draw through it, so they show the same chart.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "apps/lpcharts/chart_drawing.h"
#include "apps/lpcharts/day_clock.h"

class QChart;
class QDateTimeAxis;
class QValueAxis;

namespace lpcharts {

inline constexpr int kMaxLines = 20;
inline constexpr const char* kDateAxisFormat = "d/M/yy";
inline constexpr const char* kValueAxisFormat = "%.2f";

// The settings of a new chart: a bottom date axis, a right value axis, empty titles.
void setUpChart(QChart& chart);
QDateTimeAxis* dateAxis(const QChart& chart);
QValueAxis* valueAxis(const QChart& chart);

// The tick step of the value axis: 0.1, or the smallest larger 1-2-5 multiple of
// 0.1 that keeps labels at least `minimumGap` pixels apart over `pixels`.
double valueTickInterval(double span, double pixels, double minimumGap = 24);

// The colour of line i: twenty that differ at a glance.
QColor lineColour(int i);

void removeLines(QChart& chart);
void setTitles(QChart& chart, const ChartTitles& titles);
// A new line series with the line's points, handed over at once, and the axes
// stretched to every line.
void addLine(QChart& chart, const ChartLine& line, const DayClock& clock);

// Draws the choice: the old lines go, the titles describe the new ones, and the
// lines are added one by one; `afterLine` runs after each with its index. False,
// with the reason, at the first series that fails; the lines before it stay.
bool drawChart(QChart& chart, const std::vector<SeriesChoice>& choices, const ChartReference& reference,
               std::string& error, const std::function<void(int)>& afterLine = {});

// The chart's points as text: the header "Serie\tData\tValor", then one line per
// point (title, DD/MM/YYYY, shortest value), lines in order, "\n" line ends.
std::string chartValuesText(const QChart& chart, const DayClock& clock);

// The chart alone, painted at exactly `size` pixels.
QImage chartImage(QChart& chart, QSize size);
// The same as a PNG file's bytes; empty when it cannot be encoded.
std::string chartPng(QChart& chart, QSize size);

}  // namespace lpcharts
