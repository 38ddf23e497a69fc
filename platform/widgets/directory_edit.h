#pragma once
// A folder name typed in a line edit or picked with the browse button beside it.
#include "platform/widgets/browse_edit.h"

namespace platform {

class DirectoryEdit : public BrowseEdit {
  Q_OBJECT
 public:
  explicit DirectoryEdit(QWidget* parent = nullptr);

  // The caption of the folder dialog.
  void setDialogCaption(const QString& caption) { caption_ = caption; }

 protected:
  std::optional<std::string> choose() override;

 private:
  QString caption_;
};

}  // namespace platform
