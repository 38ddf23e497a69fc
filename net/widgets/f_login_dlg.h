#pragma once
// Changes the network login kept in the user's credentials file. Made on first
// use and kept: a second showing presents what the edits held when it closed.
#include <QDialog>

#include "net/widgets/ui_f_login_dlg.h"

namespace net {

class TFLoginDlg : public QDialog, private Ui::TFLoginDlg {
  Q_OBJECT
 public:
  explicit TFLoginDlg(QWidget* parent = nullptr);

 private:
  void FormCreate();
  void OKBtnClick();
  void CancelBtnClick();
};

}  // namespace net
