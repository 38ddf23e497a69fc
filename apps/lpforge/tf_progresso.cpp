/*
 * Drives the progress dialog. start shows it with the gauge at zero, and step moves the gauge and
 * pumps events so that a click on Cancela can hide the dialog. Whether the dialog is still visible
 * serves as the cancel flag.
 */
#include "apps/lpforge/tf_progresso.h"

#include <QApplication>

namespace lpforge {

TFProgresso::TFProgresso(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  connect(Cancela, &QPushButton::clicked, this, &QDialog::hide);
}

void TFProgresso::start(const QString& title) {
  Titulo->setText(title);
  Gauge1->setValue(0);
  show();
  QApplication::processEvents();
}

bool TFProgresso::step(int percent) {
  if (!isVisible()) return false;
  percent = std::clamp(percent, 0, 100);
  // Events are pumped only when the percentage changed, so repeated equal values cost almost
  // nothing.
  if (percent != Gauge1->value()) {
    Gauge1->setValue(percent);
    QApplication::processEvents();
  }
  return isVisible();
}

}  // namespace lpforge
