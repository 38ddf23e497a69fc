#include "platform/widgets/file_name_edit.h"

#include <QFileInfo>

#include "platform/dialogs.h"

namespace platform {

FileNameEdit::FileNameEdit(QWidget* parent) : BrowseEdit(parent) {}

std::optional<std::string> FileNameEdit::choose() {
  FileDialogRequest request;
  request.filter = filter_;
  request.defaultExtension = defaultExtension_;
  if (!text().isEmpty()) {
    const QFileInfo current(text());
    request.directory = current.absolutePath().toStdString();
    request.fileName = current.fileName().toStdString();
  }
  return dialogs().openFileName(request);
}

}  // namespace platform
