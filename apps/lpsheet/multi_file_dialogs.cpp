/*
 * Opens several series files at once when the installed dialogs can, and falls back to the
 * single-file dialog otherwise. The Qt version answers no value on cancel, which the free function
 * turns into an empty list.
 */
#include "multi_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "platform/widgets/file_dialog_filter.h"

namespace lpsheet {

std::vector<std::string> openFileNames(const platform::FileDialogRequest& request) {
  // Any dialog implementation that also derives from MultiFileDialogs gets the several-file path;
  // a cancel there gives an empty list.
  if (auto* multi = dynamic_cast<MultiFileDialogs*>(&platform::dialogs()))
    return multi->openFileNames(request).value_or(std::vector<std::string>{});
  if (auto one = platform::dialogs().openFileName(request)) return {std::move(*one)};
  return {};
}

std::optional<std::vector<std::string>> SheetQtDialogs::openFileNames(const platform::FileDialogRequest& request) {
  // The dialog starts at the request's file name inside the request's directory.
  const QString start = QDir(QString::fromStdString(request.directory)).filePath(QString::fromStdString(request.fileName));
  const QStringList names =
      QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString::fromStdString(request.caption), start,
                                    platform::qtNameFilters(request.filter).join(";;"));
  // QFileDialog answers an empty list on cancel, which becomes no value here.
  if (names.isEmpty()) return std::nullopt;
  std::vector<std::string> files;
  for (const QString& name : names) files.push_back(name.toStdString());
  return files;
}

}  // namespace lpsheet
