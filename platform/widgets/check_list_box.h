#pragma once
// A list whose items carry check boxes.
#include <QListWidget>
#include <QStringList>

namespace platform {

class CheckListBox : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  void setItems(const QStringList& texts);  // all unchecked
  QStringList items() const;
  bool isChecked(int index) const;  // false outside the items
  void setChecked(int index, bool checked);
};

}  // namespace platform
