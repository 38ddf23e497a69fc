#pragma once
// The Qt implementation of the dialog interface: real message boxes and file
// dialogs, parented to the active window, with Portuguese standard buttons.
#include "platform/dialogs.h"

class QApplication;

namespace platform {

class QtDialogs : public Dialogs {
 public:
  void showMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
  Answer ask(MessageKind kind, const std::string& caption, const std::string& text, const std::vector<Answer>& buttons,
             Answer defaultButton) override;
  void beep() override;
  std::optional<std::string> openFileName(const FileDialogRequest& request) override;
  std::vector<std::string> openFileNames(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
  std::optional<std::string> directoryName(const std::string& caption, const std::string& start) override;
  std::optional<std::string> askText(const std::string& caption, const std::string& prompt,
                                     const std::string& initial) override;
};

// Loads Qt's pt_BR translation (so standard buttons read Sim/Não) and installs
// QtDialogs, QtClipboard and QtDesktopOpener as the program's dialogs,
// clipboard and opener. Call once after creating the application.
void installQtPlatform(QApplication& app);

}  // namespace platform
