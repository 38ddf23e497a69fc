/*
 * Lists the files of directory_ that match mask_, sorted by name without regard to case, and
 * rebuilds the whole list whenever either value changes. Each item shows the file name and keeps
 * the full path in its UserRole data, which selectedFilePath returns.
 */
#include "apps/multiserie/file_list_box.h"

#include <QDir>

namespace multiserie {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setMask(const QString& mask) {
  mask_ = mask;
  refresh();
}

void FileListBox::setDirectory(const QString& folder) {
  directory_ = folder;
  refresh();
}

QString FileListBox::selectedFilePath() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->data(Qt::UserRole).toString();
}

void FileListBox::refresh() {
  clear();
  // With no folder set, the list stays empty.
  if (directory_.isEmpty()) return;
  // Without QDir::CaseSensitive the mask matches "*.LP" and "*.lp" alike.
  const QDir dir(directory_, mask_, QDir::Name | QDir::IgnoreCase, QDir::Files);
  for (const QString& name : dir.entryList()) {
    auto* item = new QListWidgetItem(name, this);
    item->setData(Qt::UserRole, dir.filePath(name));
  }
}

}  // namespace multiserie
