#pragma once
// The name of an existing file typed in a line edit or picked with the browse
// button beside it.
#include "platform/widgets/browse_edit.h"

namespace platform {

class FileNameEdit : public BrowseEdit {
  Q_OBJECT
 public:
  // `filter` as "Série de Longo Prazo (*.LP)|*.LP"; `defaultExtension` without the point.
  FileNameEdit(std::string filter, std::string defaultExtension, QWidget* parent = nullptr);

 protected:
  std::optional<std::string> choose() override;

 private:
  std::string filter_;
  std::string defaultExtension_;
};

}  // namespace platform
