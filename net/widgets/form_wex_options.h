#pragma once
// The terminal's options as a tree by group: a writable option's value is
// edited in place and stored at once; "Proxy.." and "&Login.." open the
// connection settings and the login dialog.
#include <QDialog>

#include "net/widgets/ui_form_wex_options.h"

class QTreeWidgetItem;

namespace net {

class TFLoginDlg;
class TNqProgramOptions;

class TFormWexOptions : public QDialog, private Ui::TFormWexOptions {
  Q_OBJECT
 public:
  explicit TFormWexOptions(TNqProgramOptions& options, QWidget* parent = nullptr);

 private:
  void FormCreate();
  void TreeViewOpcoesChange(QTreeWidgetItem* node);
  void CBPermiteAlterarOpcoesClick();
  void EdValorChange(const QString& text);
  void BHostCnfClick();
  void BPasswordClick();
  void applyEditRule();

  TNqProgramOptions& options_;
  TFLoginDlg* loginDialog_ = nullptr;
};

}  // namespace net
