#pragma once
// The new-event dialog: a kind, a date and the inputs of that kind's page.
// Inputs, kind and date stay as the user left them between uses.
#include <QDialog>

#include <cstdint>
#include <vector>

#include "apps/lpforge/ui_tf_ins_evento.h"

class QLineEdit;

namespace lpforge {

class TFInsEvento : public QDialog, private Ui::TFInsEvento {
  Q_OBJECT
 public:
  explicit TFInsEvento(QWidget* parent = nullptr);

  // From the main window: the selected day and its stored close in every
  // current-price input.
  void prefill(std::uint16_t day, const QString& currentPrice);

  // The result of the last OK.
  char kind() const { return kind_; }
  std::uint16_t day() const { return day_; }
  double factor() const { return factor_; }

 private:
  void BOkClick();
  // The inputs of a kind's page, in the page's order.
  std::vector<QLineEdit*> inputsOf(int kindIndex) const;

  char kind_ = 'F';
  std::uint16_t day_ = 0;
  double factor_ = 0;
};

}  // namespace lpforge
