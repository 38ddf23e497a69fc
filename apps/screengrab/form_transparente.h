#pragma once
// The selection window: it covers the screen with a frozen picture of it, on
// which the user drags the rectangle to capture. On X11 a see-through window and
// drawing on the screen itself cannot be relied on (a compositor may own the
// screen), so everything is drawn on the picture taken before it opened.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "apps/screengrab/ui_form_transparente.h"

namespace screengrab {

class TFormTransparente : public QWidget, private Ui::TFormTransparente {
  Q_OBJECT
 public:
  explicit TFormTransparente(QWidget* parent = nullptr);

  // Arms the window over `screen` and shows it covering the screen.
  void startCapture(const QImage& screen);

 signals:
  // The capture ended: taken, or cancelled by a click, a release without a drag,
  // Esc or a rectangle without area.
  void captureEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormMouseDown(QPoint position);
  void FormMouseMove(QPoint position);
  void FormMouseUp(QPoint position);
  void endCapture();

  bool armed_ = false;
  bool dragging_ = false;
  bool ready_ = false;
  QPoint start_;
  QPoint last_;
  QPoint end_;
  QImage screen_;
};

}  // namespace screengrab
