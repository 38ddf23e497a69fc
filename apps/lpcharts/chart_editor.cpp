/*
 * Dialog that edits a chart's looks. The constructor copies the title, the legend's visibility and
 * each series' pen colour, width and visibility into a table with one row per series. Row N,
 * colours_[N] and the chart's Nth series stand for the same line. Chosen colours stay in colours_
 * until accept() writes everything back to the chart; rejecting the dialog leaves the chart as it
 * was.
 */
#include "apps/lpcharts/chart_editor.h"

#include <QChart>
#include <QCheckBox>
#include <QColorDialog>
#include <QLegend>
#include <QLineSeries>
#include <QSpinBox>
#include <QToolButton>

namespace lpcharts {
namespace {

// Column indices used both when the cell widgets are placed and when accept() reads them back.
constexpr int kName = 0, kColour = 1, kWidth = 2, kVisible = 3;

// Row N of the table is the chart's Nth series.
QLineSeries* lineAt(const QChart& chart, int row) { return static_cast<QLineSeries*>(chart.series().at(row)); }

void paintSwatch(QToolButton* button, const QColor& colour) {
  QPixmap swatch(32, 14);
  swatch.fill(colour);
  button->setIcon(swatch);
  button->setIconSize(swatch.size());
}

}  // namespace

ChartEditor::ChartEditor(QChart& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setupUi(this);
  EdTitulo->setText(chart.title());
  CBLegenda->setChecked(chart.legend()->isVisible());
  const auto lines = chart.series();
  TBLinhas->setRowCount(static_cast<int>(lines.size()));
  for (int row = 0; row < TBLinhas->rowCount(); ++row) {
    const QLineSeries* line = lineAt(chart, row);
    auto* name = new QTableWidgetItem(line->name());
    name->setFlags(Qt::ItemIsEnabled);
    TBLinhas->setItem(row, kName, name);
    colours_.push_back(line->pen().color());
    auto* colour = new QToolButton;
    paintSwatch(colour, colours_.back());
    // Row is captured by value, so each button opens the chooser for its own line.
    connect(colour, &QToolButton::clicked, this, [this, row] { chooseColour(row); });
    TBLinhas->setCellWidget(row, kColour, colour);
    auto* width = new QSpinBox;
    width->setRange(1, 10);
    // The pen's width is truncated to an int and held at the spin box's minimum: a width of 0 or
    // 0.5 shows as 1.
    width->setValue(std::max(1, static_cast<int>(line->pen().widthF())));
    TBLinhas->setCellWidget(row, kWidth, width);
    auto* visible = new QCheckBox;
    visible->setChecked(line->isVisible());
    TBLinhas->setCellWidget(row, kVisible, visible);
  }
  TBLinhas->resizeColumnsToContents();
  connect(Botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ChartEditor::chooseColour(int row) {
  const QColor chosen = QColorDialog::getColor(colours_[static_cast<std::size_t>(row)], this);
  // A cancelled colour dialog gives an invalid colour, and the old choice stays.
  if (!chosen.isValid()) return;
  colours_[static_cast<std::size_t>(row)] = chosen;
  paintSwatch(static_cast<QToolButton*>(TBLinhas->cellWidget(row, kColour)), chosen);
}

void ChartEditor::accept() {
  chart_.setTitle(EdTitulo->text());
  chart_.legend()->setVisible(CBLegenda->isChecked());
  // Checking both counts keeps the loop inside the chart when it holds fewer series than the table
  // has rows.
  for (int row = 0; row < TBLinhas->rowCount() && row < chart_.series().size(); ++row) {
    QLineSeries* line = lineAt(chart_, row);
    QPen pen = line->pen();
    pen.setColor(colours_[static_cast<std::size_t>(row)]);
    pen.setWidth(static_cast<QSpinBox*>(TBLinhas->cellWidget(row, kWidth))->value());
    line->setPen(pen);
    line->setVisible(static_cast<QCheckBox*>(TBLinhas->cellWidget(row, kVisible))->isChecked());
  }
  QDialog::accept();
}

}  // namespace lpcharts
