#pragma once
// A date typed as dd/MM/yyyy or picked in a calendar that drops down.
#include <QDateEdit>

namespace platform {

class DateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateEdit(QWidget* parent = nullptr);
};

}  // namespace platform
