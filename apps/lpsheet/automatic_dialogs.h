#pragma once
// Dialogs for the unattended run: nobody is there to answer, so messages go to
// standard error, questions get no answer and file and text dialogs are
// cancelled.
#include <ostream>

#include "platform/dialogs.h"

namespace lpsheet {

class AutomaticDialogs : public platform::Dialogs {
 public:
  explicit AutomaticDialogs(std::ostream& messages) : messages_(messages) {}

  void showMessage(platform::MessageKind kind, const std::string& caption, const std::string& text) override;
  platform::Answer ask(platform::MessageKind kind, const std::string& caption, const std::string& text,
                       const std::vector<platform::Answer>& buttons, platform::Answer defaultButton) override;
  void beep() override {}
  std::optional<std::string> openFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::vector<std::string> openFileNames(const platform::FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> directoryName(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> askText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  std::ostream& messages_;
};

}  // namespace lpsheet
