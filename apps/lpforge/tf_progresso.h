#pragma once
// The progress dialog of long operations: a title, a gauge and "Cancela",
// which hides it; the operation stops when it is no longer visible.
#include <QDialog>

#include "apps/lpforge/ui_tf_progresso.h"

namespace lpforge {

class TFProgresso : public QDialog, private Ui::TFProgresso {
  Q_OBJECT
 public:
  explicit TFProgresso(QWidget* parent = nullptr);

  void start(const QString& title);
  // Sets the gauge and lets "Cancela" be clicked when the percentage changed;
  // false once the user cancelled.
  bool step(int percent);
  void finish() { hide(); }
};

}  // namespace lpforge
