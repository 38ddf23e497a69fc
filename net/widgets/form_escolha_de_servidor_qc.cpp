/*
 * Lets the user pick a quote server from a loaded list, filtered by the kind chosen in the radio
 * group. Clicking an entry copies its host and port into the edits. When loading fails, the error
 * is shown as information and the window still opens.
 */
#include "net/widgets/form_escolha_de_servidor_qc.h"

#include "platform/dialogs.h"

namespace net {

TFormEscolhaDeServidorQC::TFormEscolhaDeServidorQC(const QString& host, const QString& port, QWidget* parent)
    : QDialog(parent) {
  setupUi(this);
  std::string error;
  if (!loadServerList(servers_, error))
    platform::dialogs().showMessage(platform::MessageKind::Information, windowTitle().toStdString(),
                                    "Erro no carregamento de vorsrv.lst.\n" + error);
  connect(RGFormaAtualizacao, &platform::RadioGroup::itemIndexChanged, this, &TFormEscolhaDeServidorQC::fillServers);
  connect(LBServidores, &QListWidget::itemClicked, this, &TFormEscolhaDeServidorQC::LBServidoresClick);
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancela, &QPushButton::clicked, this, &QDialog::reject);
  EdServidor->setText(host);
  LPorta->setText(port);
  // Lowercased before the comparison. The kind of the first server with the same host selects the
  // group; with no match the group stays as it was.
  const std::string wanted = host.toLower().toStdString();
  for (const QuoteServer& server : servers_)
    if (server.host == wanted) {
      RGFormaAtualizacao->setItemIndex(static_cast<int>(server.kind));
      break;
    }
  fillServers();
  const auto found = LBServidores->findItems(QString::fromStdString(wanted), Qt::MatchExactly);
  if (!found.isEmpty()) LBServidores->setCurrentItem(found.front());
}

void TFormEscolhaDeServidorQC::fillServers() {
  LBServidores->clear();
  for (const QuoteServer& server : servers_)
    if (static_cast<int>(server.kind) == RGFormaAtualizacao->itemIndex())
      LBServidores->addItem(QString::fromStdString(server.host));
}

void TFormEscolhaDeServidorQC::LBServidoresClick() {
  // Maps the row to servers_ by counting only servers of the current kind, in the order
  // fillServers added them. With kinds A, B, A and group A, row 1 picks the third server. With no
  // current row (-1) no server matches.
  const int row = LBServidores->currentRow();
  int seen = -1;
  for (const QuoteServer& server : servers_) {
    if (static_cast<int>(server.kind) != RGFormaAtualizacao->itemIndex() || ++seen != row) continue;
    EdServidor->setText(QString::fromStdString(server.host));
    LPorta->setText(QString::number(server.port));
    return;
  }
}

}  // namespace net
