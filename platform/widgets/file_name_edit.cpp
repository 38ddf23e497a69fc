#include "platform/widgets/file_name_edit.h"

#include <QFileInfo>

#include "platform/dialogs.h"

namespace platform {

FileNameEdit::FileNameEdit(QWidget* parent) : BrowseEdit(parent) {}

std::optional<std::string> FileNameEdit::choose() {
  FileDialogRequest request;
  request.filter = filter_;
  request.defaultExtension = defaultExtension_;
  request.directory = startDirectory_;
  const QFileInfo current(text());
  request.fileName = current.fileName().toStdString();
  // A bare name is no reason to start in the program's current directory.
  if (text().contains('/')) request.directory = current.absolutePath().toStdString();
  return dialogs().openFileName(request);
}

}  // namespace platform
