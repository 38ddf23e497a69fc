/*
 * Loads the hosts record once, copies its fields into the boxes, and on Ok builds a new record
 * from the boxes and stores it; rec_ takes the new record only after the save succeeds. The three
 * proxy choices and the proxy login check box rerun updateEnabling, so that the boxes that can be
 * used follow the choice. The two password boxes start with a mark, and a flag per box set on user
 * typing decides whether its text replaces the stored password. Reading the system proxy options
 * changes rec_ and refills every box from it.
 */
#include "net/widgets/form_cnf_hosts_wex_net.h"

#include <QStyle>

#include <algorithm>

#include "net/widgets/form_escolha_de_servidor_qc.h"
#include "platform/dialogs.h"
#include "platform/widgets/reporting_errors.h"

namespace net {
namespace {

constexpr const char* kCaption = "Hosts para Acesso";

// A stored password shows as a fixed mark, never as its length; none shows as an empty box.
QString hiddenPassword(const std::string& stored) { return stored.empty() ? QString() : QStringLiteral("******"); }

// Reads the trimmed text as a number and falls back when it is not one: " 8080 " gives 8080, while
// "" or "abc" gives `fallback`.
int portOf(const QLineEdit* edit, int fallback) {
  bool ok = false;
  const int port = edit->text().trimmed().toInt(&ok);
  return ok ? port : fallback;
}

// Widens a host box to show the whole name it holds.
void fitToText(QLineEdit* edit) {
  // Measures the text plus two spaces of slack, adds the text and contents margins and counts the
  // frame on both sides.
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  const int needed = edit->fontMetrics().horizontalAdvance(edit->text() + "  ") + margins.left() + margins.right() +
                     edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) * 2;
  // Taking the larger value means the box only ever widens and never narrows below its current
  // minimum.
  edit->setMinimumWidth(std::max(edit->minimumWidth(), needed));
}

}  // namespace

TFormCnfHostsWexNet::TFormCnfHostsWexNet(QWidget* parent) : QDialog(parent), rec_(TZunHostsRec::load()) {
  setupUi(this);
  for (QRadioButton* choice : {RBSemProxy, RBProxyHttp, RBProxySocks})
    connect(choice, &QRadioButton::clicked, this, &TFormCnfHostsWexNet::proxyChoiceClick);
  connect(CBProxyUsaAuth, &QCheckBox::toggled, this, &TFormCnfHostsWexNet::updateEnabling);
  // textEdited comes only from typing, not from setText, so the mark that FormCreate puts in the
  // box leaves the flag false.
  connect(EdProxyPW, &QLineEdit::textEdited, this, [this] { proxyPasswordEdited_ = true; });
  connect(EdWinInetProxyPW, &QLineEdit::textEdited, this, [this] { winInetPasswordEdited_ = true; });
  connect(BLeOpcoesIE, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormCnfHostsWexNet::BLeOpcoesIEClick));
  connect(BOk, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TFormCnfHostsWexNet::BOkClick));
  connect(BCancela, &QPushButton::clicked, this, &QDialog::reject);
  connect(BEscolheZunHost, &QPushButton::clicked, this, [this] { chooseServer(EdZunHost, EdZunSrvPort); });
  connect(BEscolheZunHost2, &QPushButton::clicked, this, [this] { chooseServer(EdZunHost2, EdZunSrvPort2); });
  FormCreate();
}

void TFormCnfHostsWexNet::disablePrimaryServer() {
  EdZunHost->setEnabled(false);
  BEscolheZunHost->setEnabled(false);
}

void TFormCnfHostsWexNet::FormCreate() {
  EdZunHost->setText(QString::fromStdString(rec_.ZunHost));
  EdZunSrvPort->setText(QString::number(rec_.ZunSrvPort));
  EdZunHost2->setText(QString::fromStdString(rec_.ZunHost2));
  EdZunSrvPort2->setText(QString::number(rec_.ZunSrvPort2));
  (rec_.UsaProxyHttp ? RBProxyHttp : rec_.UsaProxySocks ? RBProxySocks : RBSemProxy)->setChecked(true);
  EdProxyHost->setText(QString::fromStdString(rec_.ProxyHost));
  EdProxyPort->setText(QString::number(rec_.ProxyPort));
  CBProxyUsaAuth->setChecked(rec_.ProxyUsaAuth);
  EdProxyLogin->setText(QString::fromStdString(rec_.ProxyLogin));
  EdProxyPW->setText(hiddenPassword(rec_.ProxyPW));
  CBWinInetProxyUsaAuth->setChecked(rec_.WinInetProxyUsaAuth);
  EdWinInetProxyLogin->setText(QString::fromStdString(rec_.WinInetProxyLogin));
  EdWinInetProxyPW->setText(hiddenPassword(rec_.WinInetProxyPW));
  // Cleared after the marks are set, so a rerun from BLeOpcoesIEClick also drops any password
  // typed but not saved.
  proxyPasswordEdited_ = winInetPasswordEdited_ = false;
  RGTipoAcesso->setItemIndex(rec_.WinInetAccessType);
  EdWinInetHostPort->setText(QString::fromStdString(rec_.WinInetHostPort));
  CBAutoStart->setChecked(rec_.AutoStart);
  for (QLineEdit* host : {EdZunHost, EdZunHost2, EdProxyHost}) fitToText(host);
  PageControl1->setCurrentIndex(0);
  updateEnabling();
}

void TFormCnfHostsWexNet::updateEnabling() {
  // Either proxy kind needs the host and port boxes, but only HTTP uses the login boxes, so SOCKS
  // leaves them disabled.
  const bool proxy = RBProxyHttp->isChecked() || RBProxySocks->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LProxyHost, EdProxyHost, LProxyPort, EdProxyPort})
    w->setEnabled(proxy);
  const bool http = RBProxyHttp->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{CBProxyUsaAuth, LProxyLogin, EdProxyLogin, LProxyPW, EdProxyPW})
    w->setEnabled(http);
}

void TFormCnfHostsWexNet::proxyChoiceClick() {
  // With no proxy chosen the port box is left as it is. Otherwise it gets what portForProxyChoice
  // returns for the chosen kind, given the current port, or 80 when the box holds no number.
  if (RBProxyHttp->isChecked() || RBProxySocks->isChecked())
    EdProxyPort->setText(QString::number(portForProxyChoice(RBProxySocks->isChecked(), portOf(EdProxyPort, 80))));
  updateEnabling();
}

void TFormCnfHostsWexNet::BLeOpcoesIEClick() {
  const auto proxy = systemProxy();
  // Thrown before rec_ is touched, so a missing system setting changes nothing.
  if (!proxy) throw std::runtime_error("Op\u00e7\u00f5es de proxy do sistema n\u00e3o encontradas");
  rec_.ProxyHost = proxy->host.substr(0, kMaxHostLength);
  // When the system names no port, the stored proxy port stays.
  if (proxy->port) rec_.ProxyPort = *proxy->port;
  rec_.UsaProxyHttp = true;
  // Refills every box from rec_, so unsaved edits on any page are lost, and the first page is
  // shown again.
  FormCreate();
}

void TFormCnfHostsWexNet::BOkClick() {
  // Only an HTTP proxy needs a host here; SOCKS with an empty host gets through.
  if (RBProxyHttp->isChecked() && EdProxyHost->text().trimmed().isEmpty()) {
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, "Especifique host do Servidor Proxy ");
    return;
  }
  // Works on a copy so that a failed save leaves rec_ and the open window as they were.
  TZunHostsRec rec = rec_;
  rec.UsaProxyHttp = RBProxyHttp->isChecked();
  rec.UsaProxySocks = RBProxySocks->isChecked();
  rec.ZunHost = EdZunHost->text().toStdString().substr(0, kMaxHostLength);
  rec.ZunHost2 = EdZunHost2->text().toStdString().substr(0, kMaxHostLength);
  rec.ProxyHost = EdProxyHost->text().toStdString().substr(0, kMaxHostLength);
  // An unreadable proxy port keeps the stored one, while unreadable server ports fall back to
  // kQuoteServerPort.
  rec.ProxyPort = portOf(EdProxyPort, rec.ProxyPort);
  rec.ProxyUsaAuth = CBProxyUsaAuth->isChecked();
  rec.ProxyLogin = EdProxyLogin->text().toStdString();
  // An unedited box still holds the mark, so the stored password is kept.
  if (proxyPasswordEdited_) rec.ProxyPW = EdProxyPW->text().toStdString();
  rec.WinInetProxyUsaAuth = CBWinInetProxyUsaAuth->isChecked();
  rec.WinInetProxyLogin = EdWinInetProxyLogin->text().toStdString();
  if (winInetPasswordEdited_) rec.WinInetProxyPW = EdWinInetProxyPW->text().toStdString();
  rec.WinInetAccessType = RGTipoAcesso->itemIndex();
  rec.WinInetHostPort = EdWinInetHostPort->text().toStdString();
  rec.ZunSrvPort = portOf(EdZunSrvPort, kQuoteServerPort);
  rec.ZunSrvPort2 = portOf(EdZunSrvPort2, kQuoteServerPort);
  rec.AutoStart = CBAutoStart->isChecked();
  std::string error;
  if (!rec.save(error)) {
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, error);
    return;
  }
  rec_ = rec;
  accept();
}

void TFormCnfHostsWexNet::chooseServer(QLineEdit* host, QLineEdit* port) {
  TFormEscolhaDeServidorQC chooser(host->text(), port->text(), this);
  // A cancelled chooser leaves both boxes unchanged.
  if (chooser.exec() != QDialog::Accepted) return;
  host->setText(chooser.chosenHost());
  port->setText(chooser.chosenPort());
}

}  // namespace net
