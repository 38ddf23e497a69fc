#pragma once
// A titled group of radio buttons, one per item text; the chosen one is its index.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace platform {

class RadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged USER true)
 public:
  explicit RadioGroup(QWidget* parent = nullptr);
  explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

  void setItems(const QStringList& items);
  QStringList items() const;
  int itemIndex() const;         // -1 when none is chosen
  void setItemIndex(int index);  // an index outside the items chooses none

 signals:
  void itemIndexChanged(int index);

 private:
  QButtonGroup* buttons_;
};

}  // namespace platform
