/*
 * A line edit with a browse button flush beside it. The button runs the subclass's choose(), and a
 * chosen name replaces the text. A cancelled choice leaves the text alone.
 */
#include "platform/widgets/browse_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace platform {

BrowseEdit::BrowseEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), browse_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(browse_);
  browse_->setText(QStringLiteral("..."));
  setFocusProxy(edit_);
  // Forwarding the edit's signal makes the property's NOTIFY fire for typed text and for setText
  // alike, browsed names included.
  connect(edit_, &QLineEdit::textChanged, this, &BrowseEdit::textChanged);
  connect(browse_, &QToolButton::clicked, this, &BrowseEdit::browse);
}

QString BrowseEdit::text() const { return edit_->text(); }

void BrowseEdit::setText(const QString& text) { edit_->setText(text); }

void BrowseEdit::browse() {
  if (const auto chosen = choose()) setText(QString::fromStdString(*chosen));
}

}  // namespace platform
