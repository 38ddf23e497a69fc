#pragma once
// The files of one folder whose names match a mask, without regard to case.
#include <QListWidget>
#include <QString>

namespace multiserie {

class FileListBox : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(QString mask READ mask WRITE setMask)
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  QString mask() const { return mask_; }
  void setMask(const QString& mask);
  QString directory() const { return directory_; }
  void setDirectory(const QString& folder);  // lists the folder again
  // The full path of the selected file; empty when none is selected.
  QString selectedFilePath() const;

 private:
  void refresh();

  QString directory_;
  QString mask_ = "*";
};

}  // namespace multiserie
