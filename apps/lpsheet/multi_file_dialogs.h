#pragma once
// The series are chosen several at a time. The shared dialog interface opens one
// file; a dialog implementation that can open several also derives from this.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/widgets/qt_dialogs.h"

namespace lpsheet {

class MultiFileDialogs {
 public:
  virtual ~MultiFileDialogs() = default;
  virtual std::optional<std::vector<std::string>> openFileNames(const platform::FileDialogRequest& request) = 0;
};

// The files chosen through the installed dialogs: several when they can, else one;
// empty when the user cancels.
std::vector<std::string> openFileNames(const platform::FileDialogRequest& request);

// The program's Qt dialogs, with the several-files open dialog.
class SheetQtDialogs : public platform::QtDialogs, public MultiFileDialogs {
 public:
  std::optional<std::vector<std::string>> openFileNames(const platform::FileDialogRequest& request) override;
};

}  // namespace lpsheet
