#include "apps/screengrab/form_transparente.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "apps/screengrab/selection.h"
#include "platform/clipboard.h"
#include "platform/widgets/qt_clipboard.h"

namespace screengrab {

TFormTransparente::TFormTransparente(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setupUi(this);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the frozen picture covers every pixel
}

void TFormTransparente::startCapture(const QImage& screen) {
  screen_ = screen;
  armed_ = true;
  ready_ = true;
  dragging_ = false;
  sizeLabel->hide();
  setGeometry(QRect(QPoint(0, 0), screen.deviceIndependentSize().toSize()));
  showFullScreen();
  raise();
  activateWindow();
  grabMouse(Qt::CrossCursor);
  grabKeyboard();
}

void TFormTransparente::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), screen_);
  if (!dragging_) return;
  // The band inverts the pixels under it, so it shows on any picture.
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(QPen(Qt::white, 1));
  const auto corners = rubberBand(start_, last_);
  painter.drawPolyline(corners.data(), static_cast<int>(corners.size()));
}

void TFormTransparente::mousePressEvent(QMouseEvent* event) { FormMouseDown(event->position().toPoint()); }
void TFormTransparente::mouseMoveEvent(QMouseEvent* event) { FormMouseMove(event->position().toPoint()); }
void TFormTransparente::mouseReleaseEvent(QMouseEvent* event) { FormMouseUp(event->position().toPoint()); }

void TFormTransparente::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && armed_) {
    endCapture();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFormTransparente::FormMouseDown(QPoint position) {
  if (!armed_) return;
  if (!ready_) {
    ready_ = true;
    return;
  }
  dragging_ = true;
  start_ = last_ = position;
  update();
}

void TFormTransparente::FormMouseMove(QPoint position) {
  if (!dragging_) return;
  sizeLabel->setText(sizeLabelText(start_, position));
  sizeLabel->adjustSize();
  sizeLabel->move(sizeLabelPosition(position));
  sizeLabel->show();
  last_ = position;
  update();
}

void TFormTransparente::FormMouseUp(QPoint position) {
  if (!armed_) return;
  if (dragging_) {
    dragging_ = false;
    end_ = position;
    // A click without movement holds no picture: the clipboard keeps what it had.
    // Window coordinates are the screen's; the picture may hold more pixels per point.
    const qreal ratio = screen_.devicePixelRatio();
    const QRectF points = selectionRect(start_, end_);
    const QRect rect =
        QRectF(points.topLeft() * ratio, points.size() * ratio).toAlignedRect().intersected(screen_.rect());
    if (!points.isEmpty() && !rect.isEmpty())
      platform::clipboard().setPicture(platform::toClipboardPicture(screen_.copy(rect)));
  }
  // A release without a drag (its press came before the window) ends the capture too.
  endCapture();
}

void TFormTransparente::endCapture() {
  armed_ = false;
  dragging_ = false;
  releaseKeyboard();
  releaseMouse();
  sizeLabel->hide();
  hide();
  screen_ = QImage();
  emit captureEnded();
}

}  // namespace screengrab
