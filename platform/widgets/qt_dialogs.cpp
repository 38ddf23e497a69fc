#include "platform/widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

#include "platform/widgets/file_dialog_filter.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_translation.h"

namespace platform {
namespace {

constexpr std::pair<Answer, QMessageBox::StandardButton> kButtons[] = {
    {Answer::Ok, QMessageBox::Ok},           {Answer::Cancel, QMessageBox::Cancel},
    {Answer::Yes, QMessageBox::Yes},         {Answer::No, QMessageBox::No},
    {Answer::Abort, QMessageBox::Abort},     {Answer::Retry, QMessageBox::Retry},
    {Answer::Ignore, QMessageBox::Ignore},   {Answer::YesToAll, QMessageBox::YesToAll},
    {Answer::NoToAll, QMessageBox::NoToAll},
};

QMessageBox::StandardButton buttonOf(Answer answer) {
  for (const auto& [a, b] : kButtons)
    if (a == answer) return b;
  return QMessageBox::NoButton;
}

Answer answerOf(int button) {
  for (const auto& [a, b] : kButtons)
    if (b == button) return a;
  return Answer::None;
}

QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

QString title(const std::string& caption) { return caption.empty() ? QApplication::applicationName() : q(caption); }

// Where a file dialog starts: the folder, with the proposed name in it.
QString startPath(const FileDialogRequest& request) {
  if (request.fileName.empty()) return q(request.directory);
  if (request.directory.empty()) return q(request.fileName);
  return q(request.directory) + '/' + q(request.fileName);
}

std::optional<std::string> chosen(const QString& fileName) {
  if (fileName.isEmpty()) return std::nullopt;
  return fileName.toStdString();
}

}  // namespace

void QtDialogs::showMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  QMessageBox box(iconOf(kind), title(caption), q(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

Answer QtDialogs::ask(MessageKind kind, const std::string& caption, const std::string& text,
                      const std::vector<Answer>& buttons, Answer defaultButton) {
  QMessageBox box(iconOf(kind), title(caption), q(text), QMessageBox::NoButton, QApplication::activeWindow());
  for (const Answer a : buttons)
    if (buttonOf(a) != QMessageBox::NoButton) box.addButton(buttonOf(a));
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  if (buttonOf(defaultButton) != QMessageBox::NoButton) box.setDefaultButton(buttonOf(defaultButton));
  box.exec();
  // Closing the box without a button (Esc without a Cancel button) answers None.
  return answerOf(box.standardButton(box.clickedButton()));
}

void QtDialogs::beep() { QApplication::beep(); }

std::optional<std::string> QtDialogs::openFileName(const FileDialogRequest& request) {
  return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), q(request.caption), startPath(request),
                                             qtNameFilters(request.filter).join(";;")));
}

std::vector<std::string> QtDialogs::openFileNames(const FileDialogRequest& request) {
  const QStringList names = QFileDialog::getOpenFileNames(QApplication::activeWindow(), q(request.caption),
                                                          startPath(request), qtNameFilters(request.filter).join(";;"));
  std::vector<std::string> files;
  for (const QString& name : names) files.push_back(name.toStdString());
  return files;
}

std::optional<std::string> QtDialogs::saveFileName(const FileDialogRequest& request) {
  const QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), q(request.caption),
                                                    startPath(request), qtNameFilters(request.filter).join(";;"));
  return chosen(withDefaultExtension(name, q(request.defaultExtension)));
}

std::optional<std::string> QtDialogs::directoryName(const std::string& caption, const std::string& start) {
  return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), q(caption), q(start)));
}

void installQtPlatform(QApplication& app) {
  installQtTranslation(app);  // without it the program still works, with English standard buttons
  static QtDialogs qtDialogs;
  setDialogs(&qtDialogs);
  static QtClipboard qtClipboard;
  setClipboard(&qtClipboard);
}

}  // namespace platform
