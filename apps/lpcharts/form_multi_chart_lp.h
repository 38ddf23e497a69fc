#pragma once
// The multichart window: a top bar to choose the series and the reference, and
// the chart of their rescaled closes, with zoom, a crosshair that reads dates and
// values, the chart's editor and its print preview.
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "apps/lpcharts/day_clock.h"
#include "apps/lpcharts/ui_form_multi_chart_lp.h"

class QChart;
class QGraphicsLineItem;

namespace multiserie {
class TDlgMultiSerieLP;
}

namespace lpcharts {

class TFormMultiChartLP : public QWidget, private Ui::TFormMultiChartLP {
  Q_OBJECT
 public:
  explicit TFormMultiChartLP(QWidget* parent = nullptr);

  // Draws the chart of the series files given to the program (from the file
  // manager): at most 20, the dialog's options as they stand.
  void openSeries(const std::vector<std::string>& paths);

 private:
  void FormCreate();
  void BEscolheSeriesClick();
  void BUpdateGraficoClick();
  void RBMediaClick();
  void RBDataClick();
  void MultiGraficoZoom();
  void BZoomOutClick();
  void MultiGraficoUndoZoom();
  void BitBtn1Click();
  void SpeedButton1Click();
  void BCopiaGraficoClick();
  void BSalvaImagemClick();
  void MultiGraficoMouseMove(QPoint position);
  void DrawChart();
  // Our additions: helpers of the handlers above.
  void hideCross();
  multiserie::TDlgMultiSerieLP& seriesDialog();

  QChart* chart_;                                           // owned by MultiGrafico
  multiserie::TDlgMultiSerieLP* DlgMultiSerieLP = nullptr;  // made on first use, kept for the run
  // The crosshair: vertical and horizontal, each a yellow line over a dark
  // border that keeps it visible on the white plot.
  std::array<QGraphicsLineItem*, 2> cross_{};
  std::array<QGraphicsLineItem*, 2> crossBorder_{};
  DayClock clock_;
};

}  // namespace lpcharts
