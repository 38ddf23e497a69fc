#pragma once
// The main window: a tool panel to capture, clear and save, and below it the
// picture the clipboard holds, whoever put it there.
#include <QImage>
#include <QWidget>

#include <string>

#include "apps/screengrab/screen_source.h"
#include "apps/screengrab/ui_form_screengrab.h"

namespace screengrab {

class TFormTransparente;

class TFormScreengrab : public QWidget, private Ui::TFormScreengrab {
  Q_OBJECT
 public:
  // `screen` takes the picture of the whole screen a capture starts from.
  explicit TFormScreengrab(ScreenSource screen, QWidget* parent = nullptr);

  // Our additions: the selection window, and the repaint after the clipboard
  // changed (Qt's clipboard calls it; tests call it after changing theirs).
  TFormTransparente* selectionWindow() const { return FormTransparente; }
  void clipboardChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BIniciaCapturaClick();
  void BLimpaCLipboardClick();
  void BSalvaBMPClick();
  // Our additions: the grab once this window is off the screen, the return
  // from the selection window, and the first place of the window.
  void grabAndSelect();
  void captureEnded();
  void placeOnScreen();

  ScreenSource screen_;
  TFormTransparente* FormTransparente;
  QImage picture_;        // the clipboard's picture, kept between repaints
  std::string lastFile_;  // the save dialog starts where the last save went
};

}  // namespace screengrab
