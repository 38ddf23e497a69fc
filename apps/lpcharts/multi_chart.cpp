/*
 * Builds and fills the Qt chart that the window, the PNG output and the values text all share.
 * setUpChart must run first: it adds the single bottom date axis and the single right value axis
 * that dateAxis and valueAxis fetch as the first horizontal and vertical axis. drawChart clears
 * the lines, sets the titles, then loads each choice and hands it to addLine, which turns day
 * numbers into milliseconds through a DayClock, colours the line by its position and refits both
 * axes to all lines so far. The value axis's tick step is worked out again whenever its range or
 * the plot area changes. chartImage and chartPng paint the chart off screen, and chartValuesText
 * reads the points back as text.
 */
#include "apps/lpcharts/multi_chart.h"

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/number_text.h"
#include "platform/widgets/qt_text.h"
#include "store/day_number_text.h"
#include "store/process_values.h"

namespace lpcharts {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kGrid(0xc8, 0xc8, 0xc8);
// The finest tick step of the value axis and the unit its range is rounded out to; with the tick
// anchor at 0, ticks fall on its multiples.
constexpr double kBaseStep = 0.1;

// Widens an empty range, so that a single point or a flat line still has an axis.
void setPaddedRange(QValueAxis& axis, double low, double high) {
  // A span under one step is widened around its ends and then rounded out: low 0.93 and high 0.97
  // become 0.88 and 1.02, so the axis runs from 0.8 to 1.1.
  if (high - low < kBaseStep) {
    low -= kBaseStep / 2;
    high += kBaseStep / 2;
  }
  axis.setRange(std::floor(low / kBaseStep) * kBaseStep, std::ceil(high / kBaseStep) * kBaseStep);
}

void adjustValueTicks(QChart& chart) {
  QValueAxis* axis = valueAxis(chart);
  // Until the chart has been laid out its plot area has no height, so a height of 500 pixels is
  // assumed.
  const double pixels = chart.plotArea().height() > 0 ? chart.plotArea().height() : 500;
  const double interval = valueTickInterval(axis->max() - axis->min(), pixels);
  // Set only when it differs, so repeated range and layout signals do not keep setting an equal
  // value.
  if (axis->tickInterval() != interval) axis->setTickInterval(interval);
}

// Both axes fitted to every line: the days with half a day to spare at each end.
void fitAxes(QChart& chart) {
  // The bounds start inverted, so the first point sets them; with no points at all minX stays
  // above maxX and the check below leaves the axes as they are.
  double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
  double minY = minX, maxY = maxX;
  for (QAbstractSeries* series : chart.series()) {
    // Each series is taken as a QLineSeries, the kind addLine adds.
    const auto* line = static_cast<QLineSeries*>(series);
    for (const QPointF& p : line->points()) {
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
  }
  if (minX > maxX) return;
  // Twelve hours of 3,600,000 milliseconds each.
  constexpr double kHalfDay = 43'200'000;
  dateAxis(chart)->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(minX - kHalfDay)),
                            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(maxX + kHalfDay)));
  setPaddedRange(*valueAxis(chart), minY, maxY);
  adjustValueTicks(chart);
}

}  // namespace

void setUpChart(QChart& chart) {
  chart.setTitle(QString());
  chart.setDropShadowEnabled(false);
  chart.setBackgroundRoundness(0);
  chart.setPlotAreaBackgroundBrush(Qt::white);
  chart.setPlotAreaBackgroundVisible(true);
  chart.legend()->setAlignment(Qt::AlignRight);

  auto* dates = new QDateTimeAxis(&chart);
  dates->setFormat(kDateAxisFormat);
  dates->setTickCount(9);
  // The year up to today until the first drawing: a date axis laid out while its
  // range was still Qt's default keeps no room for its labels afterwards.
  const DayClock clock;
  // Today is raised to at least 366 so that today - 365 is still a day number of 1 or more when
  // cast to 16 bits.
  const auto today = std::max<int>(store::Hoje, 366);
  dates->setRange(QDateTime::fromMSecsSinceEpoch(clock.msecsOfDay(static_cast<std::uint16_t>(today - 365))),
                  QDateTime::fromMSecsSinceEpoch(clock.msecsOfDay(static_cast<std::uint16_t>(today))));
  dates->setGridLinePen(QPen(kGrid, 1, Qt::SolidLine));
  dates->setTitleBrush(kNavy);
  chart.addAxis(dates, Qt::AlignBottom);

  auto* values = new QValueAxis(&chart);
  values->setLabelFormat(kValueAxisFormat);
  values->setTickType(QValueAxis::TicksDynamic);
  values->setTickAnchor(0);
  values->setTickInterval(kBaseStep);
  values->setRange(0, 1);
  values->setGridLinePen(QPen(kGrid, 1, Qt::SolidLine));
  values->setTitleBrush(kNavy);
  chart.addAxis(values, Qt::AlignRight);

  // Zooming and resizing change how many labels fit.
  QObject::connect(values, &QValueAxis::rangeChanged, &chart, [&chart] { adjustValueTicks(chart); });
  QObject::connect(&chart, &QChart::plotAreaChanged, &chart, [&chart] { adjustValueTicks(chart); });
}

QDateTimeAxis* dateAxis(const QChart& chart) { return static_cast<QDateTimeAxis*>(chart.axes(Qt::Horizontal).front()); }

QValueAxis* valueAxis(const QChart& chart) { return static_cast<QValueAxis*>(chart.axes(Qt::Vertical).front()); }

double valueTickInterval(double span, double pixels, double minimumGap) {
  // How many labels fit: 500 pixels at a 24-pixel gap give 20.
  const double fitting = std::max(1.0, std::floor(pixels / minimumGap));
  // A zero, negative, NaN or infinite span gets the base step.
  if (!(span > 0) || !std::isfinite(span)) return kBaseStep;
  // Steps are tried as 0.1, 0.2, 0.5, 1, 2, 5 and so on, the first giving at most `fitting`
  // intervals wins: a span of 3 over 20 labels needs 30 steps of 0.1, but 15 of 0.2, so 0.2.
  for (double decade = kBaseStep;; decade *= 10)
    for (const double step : {1.0, 2.0, 5.0})
      if (span / (decade * step) <= fitting) return decade * step;
}

QColor lineColour(int i) {
  static const std::array<QColor, kMaxLines> colours = {
      QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
      QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x40, 0x40, 0x40),
      QColor(0x17, 0xbe, 0xcf), QColor(0xbc, 0xbd, 0x22), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
      QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x00), QColor(0xff, 0x00, 0xff), QColor(0x00, 0xc0, 0x00),
      QColor(0x99, 0x99, 0xff), QColor(0xff, 0x99, 0x66), QColor(0x66, 0x33, 0x00), QColor(0x00, 0x66, 0xff)};
  return colours[static_cast<std::size_t>(i) % colours.size()];
}

void removeLines(QChart& chart) { chart.removeAllSeries(); }

void setTitles(QChart& chart, const ChartTitles& titles) {
  chart.setTitle(platform::qtText(titles.chart));
  valueAxis(chart)->setTitleText(platform::qtText(titles.valueAxis));
}

void addLine(QChart& chart, const ChartLine& line, const DayClock& clock) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(line.points.size()));
  for (const ChartPoint& p : line.points) points.append(QPointF(static_cast<double>(clock.msecsOfDay(p.day)), p.value));
  auto* series = new QLineSeries(&chart);
  series->setName(platform::qtText(line.title));
  // A cosmetic pen takes the raster engine's fast path: a wide antialiased
  // stroke made every paint of twenty long lines about five times slower.
  QPen pen(lineColour(static_cast<int>(chart.series().size())), 1);
  pen.setCosmetic(true);
  series->setPen(pen);
  // The whole point list is handed over in one call rather than appended point by point.
  series->replace(points);
  chart.addSeries(series);
  // Attached after addSeries, since a series has to belong to the chart before axes can be
  // attached to it.
  series->attachAxis(dateAxis(chart));
  series->attachAxis(valueAxis(chart));
  fitAxes(chart);
}

bool drawChart(QChart& chart, const std::vector<SeriesChoice>& choices, const ChartReference& reference,
               std::string& error, const std::function<void(int)>& afterLine) {
  removeLines(chart);
  // An empty choice leaves a chart with no lines and empty titles, and counts as success.
  if (choices.empty()) {
    setTitles(chart, {});
    return true;
  }
  // The titles come from the first choice's definition alone, together with the reference.
  setTitles(chart, chartTitles(choices.front().definition, reference));
  const DayClock clock;
  ChartLine line;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (!loadLine(choices[i], reference, line, error)) return false;
    addLine(chart, line, clock);
    if (afterLine) afterLine(static_cast<int>(i));
  }
  return true;
}

std::string chartValuesText(const QChart& chart, const DayClock& clock) {
  std::string text = "Serie\tData\tValor\n";
  for (QAbstractSeries* series : chart.series()) {
    const std::string title = static_cast<QLineSeries*>(series)->name().toStdString();
    for (const QPointF& p : static_cast<QLineSeries*>(series)->points()) {
      text += title;
      text += '\t';
      // The x value goes back to a day number through the same DayClock that addLine used.
      text += store::dayNumberText(clock.dayOfMsecs(static_cast<qint64>(p.x())));
      text += '\t';
      text += platform::formatShortest(p.y());
      text += '\n';
    }
  }
  return text;
}

QImage chartImage(QChart& chart, QSize size) {
  QGraphicsScene scene;
  // A chart that no view shows is put into a local scene for the render and taken out before that
  // scene is destroyed, which would delete its items; a chart already in a scene stays there and
  // gets its old size back.
  const bool ownScene = chart.scene() == nullptr;
  if (ownScene) scene.addItem(&chart);
  const QSizeF previous = chart.size();
  chart.resize(size);
  chart.layout()->activate();
  // Runs events queued to the event loop so that the layout at the new size is complete before
  // painting.
  QCoreApplication::sendPostedEvents();
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source rectangle is the chart's own area in scene coordinates, so only the chart is
    // painted, filling the image.
    chart.scene()->render(&painter, QRectF(QPointF(0, 0), size), chart.mapRectToScene(chart.rect()));
  }
  if (ownScene)
    scene.removeItem(&chart);
  else
    chart.resize(previous);
  return image;
}

std::string chartPng(QChart& chart, QSize size) {
  const QImage image = chartImage(chart, size);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // An empty string when the buffer cannot be opened or the image cannot be encoded.
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace lpcharts
