/*
 * The radio buttons sit in an exclusive QButtonGroup whose ids are the item indexes, so checkedId
 * is the chosen index and -1 means none. The group's idToggled, filtered to checks, drives
 * itemIndexChanged. A selection can also be cleared by replacing the items or by setItemIndex with
 * an unknown index, and both of those paths emit -1 themselves.
 */
#include "platform/widgets/radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioGroup::RadioGroup(QWidget* parent) : RadioGroup(QString(), parent) {}

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
  new QVBoxLayout(this);
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) emit itemIndexChanged(id);
  });
}

void RadioGroup::setItems(const QStringList& items) {
  const int old = itemIndex();
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_->addButton(button, i);
    layout()->addWidget(button);
  }
  // Deleting the checked button reports no check, so listeners learn of the lost choice here; a
  // group that had no choice stays silent.
  if (old != -1) emit itemIndexChanged(-1);
}

QStringList RadioGroup::items() const {
  QStringList texts;
  for (QAbstractButton* b : buttons_->buttons()) texts << b->text();
  return texts;
}

int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (index == itemIndex()) return;
  if (QAbstractButton* b = buttons_->button(index)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button directly.
  QAbstractButton* checked = buttons_->checkedButton();
  if (!checked) return;
  // Exclusivity is off only for this one uncheck. The resulting idToggled(id, false) is dropped by
  // the constructor's lambda, hence the explicit -1.
  buttons_->setExclusive(false);
  checked->setChecked(false);
  buttons_->setExclusive(true);
  emit itemIndexChanged(-1);
}

}  // namespace platform
