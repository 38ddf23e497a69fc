#include "apps/lpcharts/multi_chart_view.h"

#include <QMouseEvent>

namespace lpcharts {

MultiChartView::MultiChartView(QWidget* parent) : QChartView(parent) {
  setRubberBand(QChartView::RectangleRubberBand);
  // The scene needs no mouse: hover tests against the shapes of twenty long
  // lines on every move made the crosshair lag. The rubber band is the view's own.
  setInteractive(false);
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

void MultiChartView::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  emit mouseMoved(event->position().toPoint());
}

void MultiChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    chart()->zoomReset();
    event->accept();
    emit zoomReset();
    return;
  }
  const bool wasZoomed = chart()->isZoomed();
  QChartView::mouseReleaseEvent(event);
  if (!wasZoomed && chart()->isZoomed()) emit zoomed();
}

}  // namespace lpcharts
