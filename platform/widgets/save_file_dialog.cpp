/*
 * Builds a FileDialogRequest from the stored filter and extension, opens the dialog on the folder
 * and name of the last choice, and keeps the new path only when one was chosen.
 */
#include "platform/widgets/save_file_dialog.h"

#include <QFileInfo>
#include <utility>

#include "platform/dialogs.h"

namespace platform {

SaveFileDialog::SaveFileDialog(QObject* parent, std::string filter, std::string defaultExtension)
    : QObject(parent), filter_(std::move(filter)), defaultExtension_(std::move(defaultExtension)) {}

bool SaveFileDialog::execute(bool confirmOverwrite) {
  FileDialogRequest request;
  request.filter = filter_;
  request.defaultExtension = defaultExtension_;
  request.confirmOverwrite = confirmOverwrite;
  if (!fileName_.isEmpty()) {
    const QFileInfo last(fileName_);
    request.directory = last.absolutePath().toStdString();
    request.fileName = last.fileName().toStdString();
  }
  const auto chosen = dialogs().saveFileName(request);
  // On cancel, fileName_ keeps its previous value.
  if (!chosen) return false;
  fileName_ = QString::fromStdString(*chosen);
  return true;
}

}  // namespace platform
