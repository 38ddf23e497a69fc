#pragma once
// The chart view of the multichart window: zooms by dragging a rubber band, and
// tells the window about mouse moves and zoom changes. A right click resets the
// zoom (the plain view only zooms out one step).
#include <QChartView>

namespace lpcharts {

class MultiChartView : public QChartView {
  Q_OBJECT
 public:
  explicit MultiChartView(QWidget* parent = nullptr);

 signals:
  void mouseMoved(QPoint position);  // in view coordinates
  void zoomed();
  void zoomReset();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lpcharts
