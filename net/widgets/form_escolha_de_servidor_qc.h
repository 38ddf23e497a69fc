#pragma once
// Picks a quote server from "vorsrv.lst", by the kind of updates it gives.
#include <QDialog>

#include <vector>

#include "net/widgets/ui_form_escolha_de_servidor_qc.h"
#include "net/zun_hosts_rec.h"

namespace net {

class TFormEscolhaDeServidorQC : public QDialog, private Ui::TFormEscolhaDeServidorQC {
  Q_OBJECT
 public:
  TFormEscolhaDeServidorQC(const QString& host, const QString& port, QWidget* parent = nullptr);

  QString chosenHost() const { return EdServidor->text(); }
  QString chosenPort() const { return LPorta->text(); }

 private:
  void fillServers();
  void LBServidoresClick();

  std::vector<QuoteServer> servers_;
};

}  // namespace net
