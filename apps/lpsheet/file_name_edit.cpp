/*
 * A line edit with a browse button beside it that opens the platform's open-file dialog and writes
 * the chosen file back into the edit. The widget re-sends the edit's textChanged as its own, so a
 * typed name and a browsed one reach listeners through the same signal.
 */
#include "file_name_edit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/dialogs.h"

namespace lpsheet {

FileNameEdit::FileNameEdit(std::string filter, std::string defaultExtension, QWidget* parent)
    : QWidget(parent), filter_(std::move(filter)), defaultExtension_(std::move(defaultExtension)),
      edit_(new QLineEdit(this)), browse_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(browse_);
  browse_->setText(QStringLiteral("..."));
  // Focus given to the widget goes to the edit, so tab order and label buddies reach the text.
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::textChanged, this, &FileNameEdit::textChanged);
  connect(browse_, &QToolButton::clicked, this, &FileNameEdit::browse);
}

QString FileNameEdit::text() const { return edit_->text(); }

void FileNameEdit::setText(const QString& text) { edit_->setText(text); }

void FileNameEdit::browse() {
  platform::FileDialogRequest request;
  request.filter = filter_;
  request.defaultExtension = defaultExtension_;
  // With an empty edit the dialog keeps the request's own start; otherwise it opens in the typed
  // file's absolute folder with that file's name filled in.
  if (!text().isEmpty()) {
    const QFileInfo current(text());
    request.directory = current.absolutePath().toStdString();
    request.fileName = current.fileName().toStdString();
  }
  if (const auto chosen = platform::dialogs().openFileName(request)) setText(QString::fromStdString(*chosen));
}

}  // namespace lpsheet
