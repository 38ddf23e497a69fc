/*
 * A folder picker shown as a chain: the root, one line for each part of the current folder's path,
 * then that folder's subfolders under it. Each line keeps its absolute path in Qt::UserRole.
 * Activating a line reads that path and rebuilds the whole tree there, and directoryChanged is
 * sent only when the cleaned path differs from the last one.
 */
#include "apps/multiserie/directory_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace multiserie {
namespace {

QTreeWidgetItem* addFolder(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, const QString& path,
                           QStyle::StandardPixmap icon) {
  // Without a parent the item becomes a top-level line of the tree.
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, text);
  item->setData(0, Qt::UserRole, path);
  item->setIcon(0, tree->style()->standardIcon(icon));
  return item;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setIndentation(10);
  // The chain is always open: arrows would suggest folding it.
  setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Queued: moving rebuilds the tree, which must not happen under the view's own
  // handling of the activated line.
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const QString path = item->data(0, Qt::UserRole).toString();
    // The queued call runs only after the view has finished handling the activation.
    QMetaObject::invokeMethod(
        this, [this, path] { setDirectory(path); }, Qt::QueuedConnection);
  });
}

bool DirectoryListBox::setDirectory(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  // Cleaning makes "/a/b/../c/" and "/a/c" the same path, so the comparison with directory_ below
  // treats them as equal.
  const QString path = QDir::cleanPath(info.absoluteFilePath());

  clear();
  QTreeWidgetItem* current = addFolder(this, nullptr, "/", "/", QStyle::SP_DirOpenIcon);
  QString walked;
  // Each part extends the path walked so far: "/usr/lib" adds "usr" with path "/usr", then "lib"
  // with "/usr/lib".
  for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
    walked += '/' + part;
    current->setExpanded(true);
    current = addFolder(this, current, part, walked, QStyle::SP_DirOpenIcon);
  }
  current->setExpanded(true);
  const QDir dir(path);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    addFolder(this, current, sub, dir.filePath(sub), QStyle::SP_DirClosedIcon);
  setCurrentItem(current);
  scrollToItem(current);

  // Rebuilding the same folder, for instance by activating its own line, still rescans its
  // subfolders but sends no signal.
  if (path == directory_) return true;
  directory_ = path;
  emit directoryChanged(path);
  return true;
}

}  // namespace multiserie
