#include "net/widgets/f_login_dlg.h"

#include <QStyle>

#include "net/credentials.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/upper_case_edit.h"

namespace net {

TFLoginDlg::TFLoginDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setupUi(this);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
  platform::typeInUpperCase(EdNome);
  platform::typeInUpperCase(EdPassword);
  connect(OKBtn, &QPushButton::clicked, this,
          platform::reportingErrors("Login Quorvel", this, &TFLoginDlg::OKBtnClick));
  connect(CancelBtn, &QPushButton::clicked, this, &TFLoginDlg::CancelBtnClick);
  FormCreate();
}

void TFLoginDlg::FormCreate() {
  // No news client keeps a login of its own here, so the check box stays hidden.
  CBUsaMesmoLoginNasBrevia->setVisible(false);
  const PlainLogin login = currentLogin();
  EdNome->setText(QString::fromStdString(login.user));
  EdPassword->setText(QString::fromStdString(login.password));
  EdNome->setFocus();
}

void TFLoginDlg::OKBtnClick() {
  std::string error;
  // Capitals as the code page has them: the record holds Windows-1252.
  if (!saveNetworkLogin({platform::upperCaseCp1252(EdNome->text().toStdString()),
                         platform::upperCaseCp1252(EdPassword->text().toStdString())},
                        error)) {
    platform::dialogs().showMessage(platform::MessageKind::Error, windowTitle().toStdString(), error);
    return;
  }
  accept();
}

void TFLoginDlg::CancelBtnClick() { reject(); }

}  // namespace net
