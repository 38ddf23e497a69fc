/*
 * Shows the program options as a tree and edits them in place. The constructor builds the tree
 * once. Choosing a node loads its value and description, and any change of node or of the
 * permission box goes through applyEditRule, which decides whether the value edit is writable.
 * Each edit the user types is stored in the shared TNqProgramOptions at once, with a message when
 * it is refused.
 */
#include "net/widgets/form_wex_options.h"

#include <QApplication>
#include <QPalette>

#include "net/program_options.h"
#include "net/widgets/f_login_dlg.h"
#include "net/widgets/form_cnf_hosts_wex_net.h"
#include "platform/dialogs.h"
#include "platform/widgets/reporting_errors.h"

namespace net {
namespace {

constexpr const char* kCaption = "Op\u00e7\u00f5es do Wex";
// Each option node keeps its option's name under this role; group nodes get no data under it.
constexpr int kOptionRole = Qt::UserRole;

}  // namespace

TFormWexOptions::TFormWexOptions(TNqProgramOptions& options, QWidget* parent) : QDialog(parent), options_(options) {
  setupUi(this);
  connect(TreeViewOpcoes, &QTreeWidget::currentItemChanged, this, &TFormWexOptions::TreeViewOpcoesChange);
  connect(CBPermiteAlterarOpcoes, &QCheckBox::toggled, this, &TFormWexOptions::CBPermiteAlterarOpcoesClick);
  // textEdited fires only for the user's typing and not for setText, so loading a value into the
  // edit stores nothing.
  connect(EdValor, &QLineEdit::textEdited, this,
          platform::reportingErrors(kCaption, this, &TFormWexOptions::EdValorChange));
  connect(BHostCnf, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormWexOptions::BHostCnfClick));
  connect(BPassword, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormWexOptions::BPasswordClick));
  FormCreate();
}

void TFormWexOptions::FormCreate() {
  for (const char* group : {"Diretorios", "Ferramentas", "URLs"})
    new QTreeWidgetItem(TreeViewOpcoes, QStringList{QString::fromLatin1(group)});
  for (const TNqProgramOption& option : options_.Options()) {
    const auto groups = TreeViewOpcoes->findItems(QString::fromStdString(option.Group), Qt::MatchExactly);
    // An option whose group is none of the three fixed ones gets no node.
    if (groups.isEmpty()) continue;
    auto* node = new QTreeWidgetItem(groups.front(), QStringList{QString::fromStdString(option.Name)});
    // The name goes into the role as well as the text, so lookups read the role rather than the
    // label shown.
    node->setData(0, kOptionRole, QString::fromStdString(option.Name));
  }
  TreeViewOpcoes->expandAll();
}

void TFormWexOptions::applyEditRule() {
  QTreeWidgetItem* node = TreeViewOpcoes->currentItem();
  const TNqProgramOption* option = node ? options_.find(node->data(0, kOptionRole).toString().toStdString()) : nullptr;
  if (!option) {
    EdValor->clear();
    EdValor->setEnabled(false);
    LDescricao->clear();
    return;
  }
  // The edit is writable only when the option allows it and the permission box is checked;
  // otherwise it stays enabled but read-only, with grey text.
  const bool readOnly = option->ReadOnly || !CBPermiteAlterarOpcoes->isChecked();
  EdValor->setEnabled(true);
  EdValor->setReadOnly(readOnly);
  QPalette palette = EdValor->palette();
  palette.setColor(QPalette::Text, readOnly ? Qt::gray : QApplication::palette().color(QPalette::Text));
  EdValor->setPalette(palette);
}

void TFormWexOptions::TreeViewOpcoesChange(QTreeWidgetItem* node) {
  const TNqProgramOption* option = node ? options_.find(node->data(0, kOptionRole).toString().toStdString()) : nullptr;
  if (option) {
    EdValor->setText(QString::fromStdString(option->Value));
    LDescricao->setText(QString::fromStdString(option->Description));
  }
  // The value is filled in before applyEditRule, so the rule has the last word, including the
  // clearing when no option is chosen.
  applyEditRule();
}

void TFormWexOptions::CBPermiteAlterarOpcoesClick() { applyEditRule(); }

void TFormWexOptions::EdValorChange(const QString& text) {
  QTreeWidgetItem* node = TreeViewOpcoes->currentItem();
  // Nothing is stored without a chosen node or while the edit is read-only; a refused value shows
  // its reason and the typed text stays in the edit.
  if (!node || EdValor->isReadOnly()) return;
  std::string error;
  if (!options_.SetValue(node->data(0, kOptionRole).toString().toStdString(), text.toStdString(), error))
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, error);
}

void TFormWexOptions::BHostCnfClick() {
  TFormCnfHostsWexNet settings(this);
  settings.disablePrimaryServer();
  settings.exec();
}

void TFormWexOptions::BPasswordClick() {
  // The login dialog is made on the first click, with this dialog as its parent, and reused on
  // later clicks.
  if (!loginDialog_) {
    loginDialog_ = new TFLoginDlg(this);
    loginDialog_->setObjectName("FLoginDlg");
  }
  loginDialog_->exec();
}

}  // namespace net
