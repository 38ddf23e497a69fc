#include "platform/widgets/directory_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/dialogs.h"

namespace platform {

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), browse_(new QToolButton(this)),
      caption_(QStringLiteral("Selecione o diret\u00f3rio")) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(browse_);
  browse_->setText(QStringLiteral("..."));
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::textChanged, this, &DirectoryEdit::textChanged);
  connect(browse_, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

QString DirectoryEdit::text() const { return edit_->text(); }

void DirectoryEdit::setText(const QString& text) { edit_->setText(text); }

void DirectoryEdit::browse() {
  const auto folder = dialogs().directoryName(caption_.toStdString(), text().toStdString());
  if (folder) setText(QString::fromStdString(*folder));
}

}  // namespace platform
