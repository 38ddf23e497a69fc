#pragma once
// A small editor of the chart's looks: its title, the legend, and each line's
// colour, width and visibility. Changes reach the chart only on OK.
#include <QDialog>

#include "apps/lpcharts/ui_chart_editor.h"

class QChart;

namespace lpcharts {

class ChartEditor : public QDialog, private Ui::ChartEditor {
  Q_OBJECT
 public:
  explicit ChartEditor(QChart& chart, QWidget* parent = nullptr);

  void accept() override;

 private:
  void chooseColour(int row);

  QChart& chart_;
  std::vector<QColor> colours_;
};

}  // namespace lpcharts
