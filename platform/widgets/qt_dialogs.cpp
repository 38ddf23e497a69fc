#include "platform/widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <filesystem>
#include <utility>

#include "platform/paths.h"
#include "platform/widgets/file_dialog_filter.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_desktop_opener.h"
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

// The existing file a typed name means when only its letter case differs, as on
// the platform the LP files come from; nullopt for a folder or no match.
std::optional<QString> existingFileNamed(const QString& name) {
  const auto found = findCaseInsensitive(name.toStdString());
  std::error_code error;
  if (!found || std::filesystem::is_directory(*found, error)) return std::nullopt;
  return QString::fromStdString(found->string());
}

// Qt's own dialog on every desktop, so that "*.LP" lists files of either letter
// case and a name typed in another case finds the file it means.
class FileDialog : public QFileDialog {
 public:
  FileDialog(const FileDialogRequest& request, FileMode mode)
      : QFileDialog(QApplication::activeWindow(), q(request.caption), startPath(request),
                    qtNameFilters(request.filter).join(";;")) {
    setOption(QFileDialog::DontUseNativeDialog);
    // Names only: the detail columns come out cut at the dialog's first size.
    setViewMode(QFileDialog::List);
    setFileMode(mode);
    if (mode == AnyFile) {
      setAcceptMode(AcceptSave);
      // Lower case: the filters' upper-case patterns are no reason to name new files so.
      setDefaultSuffix(q(request.defaultExtension).toLower());
      if (!request.confirmOverwrite) setOption(QFileDialog::DontConfirmOverwrite);
    }
  }

  // The chosen names, empty when cancelled.
  QStringList run() {
    if (exec() != QDialog::Accepted) return {};
    return resolved_.isEmpty() ? selectedFiles() : resolved_;
  }

 protected:
  void accept() override {
    const QStringList typed = selectedFiles();
    if (fileMode() == AnyFile) {
      // An existing file in another case is the one to replace, after Qt's question.
      if (typed.size() == 1 && !QFileInfo::exists(typed[0]))
        if (const auto existing = existingFileNamed(typed[0])) selectFile(*existing);
      QFileDialog::accept();
      return;
    }
    QStringList files;
    for (const QString& name : typed) {
      const auto existing = existingFileNamed(name);
      if (!existing) return QFileDialog::accept();  // folders and missing names: Qt's own handling
      files << *existing;
    }
    if (files.isEmpty() || files == typed) return QFileDialog::accept();
    resolved_ = files;
    QDialog::accept();
  }

 private:
  QStringList resolved_;
};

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
  return chosen(FileDialog(request, QFileDialog::ExistingFile).run().value(0));
}

std::vector<std::string> QtDialogs::openFileNames(const FileDialogRequest& request) {
  std::vector<std::string> files;
  for (const QString& name : FileDialog(request, QFileDialog::ExistingFiles).run()) files.push_back(name.toStdString());
  return files;
}

std::optional<std::string> QtDialogs::saveFileName(const FileDialogRequest& request) {
  const QString name = FileDialog(request, QFileDialog::AnyFile).run().value(0);
  return chosen(withDefaultExtension(name, q(request.defaultExtension)));
}

std::optional<std::string> QtDialogs::directoryName(const std::string& caption, const std::string& start) {
  return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), q(caption), q(start)));
}

std::optional<std::string> QtDialogs::askText(const std::string& caption, const std::string& prompt,
                                              const std::string& initial) {
  bool accepted = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), title(caption), q(prompt), QLineEdit::Normal,
                                             q(initial), &accepted);
  if (!accepted) return std::nullopt;
  return text.toStdString();
}

void installQtPlatform(QApplication& app) {
  installQtTranslation(app);  // without it the program still works, with English standard buttons
  static QtDialogs qtDialogs;
  setDialogs(&qtDialogs);
  static QtClipboard qtClipboard;
  setClipboard(&qtClipboard);
  static QtDesktopOpener qtDesktopOpener;
  setDesktopOpener(&qtDesktopOpener);
}

}  // namespace platform
