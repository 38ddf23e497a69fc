#pragma once
// The program's window: login and password, Ok writes them with the
// terminal's first-run options and ends the program.
#include <QWidget>

#include "apps/install/ui_form_zovevidaras.h"

class QCloseEvent;

namespace platform {
class FormSettings;
}

namespace install {

class TFormZovevidaras : public QWidget, private Ui::TFormZovevidaras {
  Q_OBJECT
 public:
  explicit TFormZovevidaras(QWidget* parent = nullptr);

 signals:
  // Ok wrote everything, or Cancela: the program ends.
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BtnOkClick();
  void BtnLimpaClick();
  void BtnCancelClick();

  platform::FormSettings* settings_;
};

}  // namespace install
