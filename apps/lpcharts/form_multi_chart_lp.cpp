/*
 * The main window draws the chosen LP series in one chart. The series dialog supplies the series,
 * and DrawChart reads the 100% reference (average or a typed date), gathers the dialog's choices
 * and passes them to drawChart under a wait cursor and a DrawingLock. Around the drawing sit a
 * zoom-out button that follows the view's zoom signals, the chart editor, print preview, copy and
 * PNG save, and a crosshair that follows the mouse and shows the date and value under it. Handlers
 * that may throw are wrapped by reportingErrors with kCaption, and the crosshair is hidden before
 * every redraw, print, copy or save.
 */
#include "apps/lpcharts/form_multi_chart_lp.h"

#include <QChart>
#include <QGraphicsLineItem>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cmath>

#include "apps/lpcharts/chart_drawing.h"
#include "apps/lpcharts/chart_editor.h"
#include "apps/lpcharts/multi_chart.h"
#include "apps/lpcharts/short_date.h"
#include "apps/multiserie/dlg_multi_serie_lp.h"
#include "apps/multiserie/multichart_list_file.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/widgets/window_flags.h"
#include "store/full_date.h"
#include "store/store_error.h"

namespace lpcharts {
namespace {

// The title of the error messages shown by reportingErrors.
constexpr const char* kCaption = "MultiGráfico de LPs";

// The controls that start a drawing stay off while one runs: the messages it
// processes between series must not start another over the lines it fills.
class DrawingLock {
 public:
  // The destructor re-enables the controls, so they come back on when the lock leaves scope,
  // whether the drawing succeeded or threw.
  explicit DrawingLock(std::initializer_list<QWidget*> controls) : controls_(controls) {
    for (QWidget* control : controls_) control->setEnabled(false);
  }
  ~DrawingLock() {
    for (QWidget* control : controls_) control->setEnabled(true);
  }
  DrawingLock(const DrawingLock&) = delete;
  DrawingLock& operator=(const DrawingLock&) = delete;

 private:
  std::vector<QWidget*> controls_;
};

// A crosshair line drawn without antialiasing, so that its one yellow pixel
// stays yellow between the darker border pixels.
class CrossLine : public QGraphicsLineItem {
 public:
  // The z value puts the line above the series; it stays hidden until the mouse moves over the
  // plot.
  CrossLine(const QPen& pen, qreal z, QGraphicsItem* parent) : QGraphicsLineItem(parent) {
    setPen(pen);
    setZValue(z);
    hide();
  }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    painter->setRenderHint(QPainter::Antialiasing, false);
    QGraphicsLineItem::paint(painter, option, widget);
  }
};

std::uint16_t yearAgo() {
  const platform::LocalDateTime now = platform::now();
  const auto today = store::dayNumberOfDate(now.day, now.month, now.year);
  // Today's day number minus 365, e.g. 45000 gives 44635; day 1 when today has no day number or
  // falls in the first 365 days.
  return today && *today > 365 ? static_cast<std::uint16_t>(*today - 365) : 1;
}

}  // namespace

TFormMultiChartLP::TFormMultiChartLP(QWidget* parent) : QWidget(parent, platform::kMainWindowFlags) {
  setupUi(this);
  // The view's own chart: one set later would leave this one to us to free.
  chart_ = MultiGrafico->chart();
  setUpChart(*chart_);
  // Index 0 is the vertical line and 1 the horizontal, as in the lines built in
  // MultiGraficoMouseMove; the 3-pixel dark line sits under the 1-pixel yellow one to give it a
  // border.
  for (std::size_t i = 0; i < cross_.size(); ++i) {
    crossBorder_[i] = new CrossLine(QPen(Qt::darkGray, 3, Qt::SolidLine), 1000, chart_);
    cross_[i] = new CrossLine(QPen(Qt::yellow, 1, Qt::SolidLine), 1001, chart_);
  }
  FormCreate();

  connect(BEscolheSeries, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormMultiChartLP::BEscolheSeriesClick));
  connect(BUpdateGrafico, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormMultiChartLP::BUpdateGraficoClick));
  connect(RBMedia, &QRadioButton::clicked, this, &TFormMultiChartLP::RBMediaClick);
  connect(RBData, &QRadioButton::clicked, this, &TFormMultiChartLP::RBDataClick);
  connect(MultiGrafico, &MultiChartView::zoomed, this, &TFormMultiChartLP::MultiGraficoZoom);
  connect(MultiGrafico, &MultiChartView::zoomReset, this, &TFormMultiChartLP::MultiGraficoUndoZoom);
  connect(MultiGrafico, &MultiChartView::mouseMoved, this, &TFormMultiChartLP::MultiGraficoMouseMove);
  connect(BZoomOut, &QToolButton::clicked, this, &TFormMultiChartLP::BZoomOutClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormMultiChartLP::BitBtn1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TFormMultiChartLP::SpeedButton1Click);
  connect(BCopiaGrafico, &QToolButton::clicked, this, &TFormMultiChartLP::BCopiaGraficoClick);
  connect(BSalvaImagem, &QToolButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormMultiChartLP::BSalvaImagemClick));
  connect(CBCursor, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) hideCross();
  });
}

void TFormMultiChartLP::FormCreate() {
  chart_->setTitle(QString());
  // Zooms glide; a drawing appears at once.
  chart_->setAnimationOptions(QChart::GridAxisAnimations);
  hideCross();
  // The date box starts a year back, in the user's short date form.
  EDData->setText(platform::qtText(shortDateText(yearAgo(), platform::userSeparators().shortDate)));
}

multiserie::TDlgMultiSerieLP& TFormMultiChartLP::seriesDialog() {
  // The dialog is made on first use and then reused, as a child of this window.
  if (!DlgMultiSerieLP) {
    DlgMultiSerieLP = new multiserie::TDlgMultiSerieLP(multiserie::ProgramBuild::Lpcharts, this);
    DlgMultiSerieLP->setObjectName("DlgMultiSerieLP");
  }
  return *DlgMultiSerieLP;
}

void TFormMultiChartLP::BEscolheSeriesClick() {
  // The chart is redrawn only when the dialog is accepted.
  if (seriesDialog().exec() == QDialog::Accepted) DrawChart();
}

void TFormMultiChartLP::openSeries(const std::vector<std::string>& paths) {
  // The wrapper is called at once, so errors here are reported like those of the buttons.
  platform::reportingErrors(kCaption, [&] {
    // Too many paths are refused before the dialog's series are changed.
    if (paths.size() > multiserie::kMaxSeries) throw store::EStoreError("Máximo de 20 séries por gráfico");
    seriesDialog().setSeries(paths);
    DrawChart();
  })();
}

void TFormMultiChartLP::BUpdateGraficoClick() { DrawChart(); }

// Both radio buttons keep the date box enabled only in date mode.
void TFormMultiChartLP::RBMediaClick() { EDData->setEnabled(RBData->isChecked()); }

void TFormMultiChartLP::RBDataClick() { EDData->setEnabled(RBData->isChecked()); }

void TFormMultiChartLP::MultiGraficoZoom() { BZoomOut->setEnabled(true); }

void TFormMultiChartLP::BZoomOutClick() {
  // The view's zoom is undone, then the button goes off as it does after the view's own reset.
  chart_->zoomReset();
  MultiGraficoUndoZoom();
}

void TFormMultiChartLP::MultiGraficoUndoZoom() { BZoomOut->setEnabled(false); }

void TFormMultiChartLP::BitBtn1Click() {
  ChartEditor editor(*chart_, this);
  editor.exec();
}

void TFormMultiChartLP::SpeedButton1Click() {
  hideCross();  // the page shows the chart, not where the mouse was
  QPrintPreviewDialog preview(this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter(printer);
    // The whole view widget is drawn to fill the printer's page rectangle.
    MultiGrafico->render(&painter, printer->pageRect(QPrinter::DevicePixel), MultiGrafico->rect());
  });
  preview.exec();
}

// Both take the chart at the size the window shows it, without the crosshair.
void TFormMultiChartLP::BCopiaGraficoClick() {
  hideCross();
  platform::clipboard().setPicture(platform::toClipboardPicture(chartImage(*chart_, chart_->size().toSize())));
}

void TFormMultiChartLP::BSalvaImagemClick() {
  platform::FileDialogRequest request;
  request.caption = "Salva imagem";
  request.filter = "Imagem PNG|*.png";
  request.defaultExtension = "png";
  const auto name = platform::dialogs().saveFileName(request);
  // A cancelled file dialog changes nothing.
  if (!name) return;
  hideCross();
  const std::string png = chartPng(*chart_, chart_->size().toSize());
  if (png.empty()) throw store::EStoreError("Erro na criação da imagem PNG para " + *name);
  std::string error;
  if (!platform::writeFileAtomically(*name, png, error)) throw store::EStoreError(error);
}

void TFormMultiChartLP::MultiGraficoMouseMove(QPoint position) {
  // With no series or the cursor box unchecked, nothing happens; unchecking the box already hid
  // the lines.
  if (chart_->series().isEmpty() || !CBCursor->isChecked()) return;
  hideCross();
  // The view's coordinates go through the scene to the chart's own coordinates, the ones plotArea
  // uses.
  const QPointF point = chart_->mapFromScene(MultiGrafico->mapToScene(position));
  const QRectF plot = chart_->plotArea();
  // Outside the plot area the crosshair stays hidden and the value label keeps its last text.
  if (!plot.contains(point)) return;
  const QLineF lines[] = {{point.x(), plot.top(), point.x(), plot.bottom()},
                          {plot.left(), point.y(), plot.right(), point.y()}};
  for (std::size_t i = 0; i < cross_.size(); ++i) {
    for (QGraphicsLineItem* item : {crossBorder_[i], cross_[i]}) {
      item->setLine(lines[i]);
      item->show();
    }
  }
  // The first series' axes turn the point into values; x is milliseconds on the date axis, and
  // clock_ turns it back into the day number whose local day holds it.
  const QPointF value = chart_->mapToValue(point, chart_->series().front());
  const std::uint16_t day = clock_.dayOfMsecs(static_cast<qint64>(value.x()));
  LCursorValue->setText(platform::qtText(shortDateText(day, kDateAxisFormat)) + "  " +
                        QString::asprintf(kValueAxisFormat, value.y()));
}

void TFormMultiChartLP::hideCross() {
  for (std::size_t i = 0; i < cross_.size(); ++i) {
    cross_[i]->hide();
    crossBorder_[i]->hide();
  }
}

void TFormMultiChartLP::DrawChart() {
  ChartReference reference;
  // The date is checked first: a bad one moves focus to the box and raises the error before the
  // chart is touched.
  if (RBData->isChecked()) {
    const std::string typed = EDData->text().toStdString();
    const auto day = readShortDate(typed, platform::userSeparators().shortDate);
    if (!day) {
      EDData->setFocus();
      throw store::EStoreError("Data inválida");
    }
    reference = {false, *day, typed};
  }
  // Before the dialog is first opened there are no series, so nothing is drawn.
  if (!DlgMultiSerieLP) return;
  std::vector<SeriesChoice> choices;
  for (int i = 0; i < DlgMultiSerieLP->SeriesCount(); ++i)
    choices.push_back({DlgMultiSerieLP->GetSeriesDef(i), DlgMultiSerieLP->GetSeriesName(i)});

  std::string error;
  {
    const platform::WaitCursor wait;
    const DrawingLock lock({BEscolheSeries, BUpdateGrafico});
    hideCross();
    // Zoom is reset before the redraw, so the new lines appear at their full range and the
    // zoom-out button is off.
    chart_->zoomReset();
    MultiGraficoUndoZoom();
    // From the third series on the window paints between series.
    const bool drawn = drawChart(*chart_, choices, reference, error, [](int i) {
      // Events processed here can reach the window, but the lock keeps both drawing buttons off
      // meanwhile.
      if (i > 1) QCoreApplication::processEvents();
    });
    if (drawn) return;
  }
  throw store::EStoreError(error);
}

}  // namespace lpcharts
