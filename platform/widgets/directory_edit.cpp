/*
 * choose() opens the folder dialog of dialogs(), titled with caption_ and starting at the edit's
 * current text, and hands back that dialog's result.
 */
#include "platform/widgets/directory_edit.h"

#include "platform/dialogs.h"

namespace platform {

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : BrowseEdit(parent), caption_(QStringLiteral("Selecione o diret\u00f3rio")) {}

std::optional<std::string> DirectoryEdit::choose() {
  return dialogs().directoryName(caption_.toStdString(), text().toStdString());
}

}  // namespace platform
