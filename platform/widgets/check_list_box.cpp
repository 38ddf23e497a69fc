/*
 * A QListWidget whose rows all carry user check boxes: setItems rebuilds the rows from plain
 * texts, items() reads the texts back in row order, and isChecked/setChecked reach one row by its
 * index.
 */
#include "platform/widgets/check_list_box.h"

namespace platform {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {}

void CheckListBox::setItems(const QStringList& texts) {
  clear();
  for (const QString& text : texts) {
    auto* entry = new QListWidgetItem(text, this);
    // Adding the flag to the item's defaults keeps it enabled and selectable while letting the
    // user toggle its box.
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
  }
}

QStringList CheckListBox::items() const {
  QStringList texts;
  for (int i = 0; i < count(); ++i) texts << item(i)->text();
  return texts;
}

bool CheckListBox::isChecked(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry && entry->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked) {
  // item() gives null for a row that does not exist, so an index outside the rows is ignored.
  if (QListWidgetItem* entry = item(index)) entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace platform
