#pragma once
// The name of an existing file typed in a line edit or picked with the browse
// button beside it.
#include "platform/widgets/browse_edit.h"

namespace platform {

class FileNameEdit : public BrowseEdit {
  Q_OBJECT
  // `filter` as "Série de Longo Prazo (*.LP)|*.LP"; `defaultExtension` without the point.
  Q_PROPERTY(QString filter READ filter WRITE setFilter)
  Q_PROPERTY(QString defaultExtension READ defaultExtension WRITE setDefaultExtension)
 public:
  explicit FileNameEdit(QWidget* parent = nullptr);

  QString filter() const { return QString::fromStdString(filter_); }
  void setFilter(const QString& filter) { filter_ = filter.toStdString(); }
  QString defaultExtension() const { return QString::fromStdString(defaultExtension_); }
  void setDefaultExtension(const QString& extension) { defaultExtension_ = extension.toStdString(); }
  // Where the dialog starts while the text names no folder.
  QString startDirectory() const { return QString::fromStdString(startDirectory_); }
  void setStartDirectory(const QString& folder) { startDirectory_ = folder.toStdString(); }

 protected:
  std::optional<std::string> choose() override;

 private:
  std::string filter_;
  std::string defaultExtension_;
  std::string startDirectory_;
};

}  // namespace platform
