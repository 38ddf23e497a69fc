#pragma once
// The program's window: it finds the installation and copies it when first
// shown, and shows its controls only when the user must name the folder.
#include <QWidget>

#include <filesystem>

#include "apps/setupkeeper/ui_f_main.h"

class QShowEvent;

namespace setupkeeper {

class TfMain : public QWidget, private Ui::TfMain {
  Q_OBJECT
 public:
  explicit TfMain(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void btnOkClick();
  void btnCancelClick();
  // Our addition: the copy under a progress dialog that can stop it; false
  // after a failure, which it reports.
  bool copyWithProgress(const std::filesystem::path& source, const std::filesystem::path& backup);
  // A fixed border around what is shown, in the middle of the screen.
  void fitAndCentre();

  bool activated_ = false;
};

}  // namespace setupkeeper
