#pragma once
// The connection settings window: quote servers, the proxy of the quote and
// news connections, and the proxy of the downloads. Ok stores them all.
#include <QDialog>

#include "net/widgets/ui_form_cnf_hosts_wex_net.h"
#include "net/zun_hosts_rec.h"

namespace net {

class TFormCnfHostsWexNet : public QDialog, private Ui::TFormCnfHostsWexNet {
  Q_OBJECT
 public:
  explicit TFormCnfHostsWexNet(QWidget* parent = nullptr);

  // The options window lets the primary server be chosen only elsewhere.
  void disablePrimaryServer();
  const TZunHostsRec& record() const { return rec_; }

 private:
  void FormCreate();
  void updateEnabling();
  void proxyChoiceClick();
  void BLeOpcoesIEClick();
  void BOkClick();
  void chooseServer(QLineEdit* host, QLineEdit* port);

  TZunHostsRec rec_;
  // A password box shows "******" for a stored password (empty for none) until
  // the user edits it; only then is its text the password.
  bool proxyPasswordEdited_ = false;
  bool winInetPasswordEdited_ = false;
};

}  // namespace net
