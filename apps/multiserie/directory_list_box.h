#pragma once
// A folder browser in the old style: the chosen folder with the chain of its
// parents above it and its subfolders below; activating a line (double click or
// Enter) moves into that folder.
#include <QString>
#include <QTreeWidget>

namespace multiserie {

class DirectoryListBox : public QTreeWidget {
  Q_OBJECT
 public:
  explicit DirectoryListBox(QWidget* parent = nullptr);

  QString directory() const { return directory_; }
  // False, with nothing changed, when `folder` is not an existing folder. The
  // listing is read again even when the folder stays the same.
  bool setDirectory(const QString& folder);

 signals:
  void directoryChanged(const QString& folder);

 private:
  QString directory_;
};

}  // namespace multiserie
