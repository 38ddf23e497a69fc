#pragma once
// The day editor: a date and the seven values of one LP record, shown as
// stored. A value left as shown keeps its stored bits.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "apps/lpforge/ui_tf_edita_dia_de_serie_lp.h"
#include "store/lp_records.h"

class QLineEdit;

namespace lpforge {

class TFEditaDiaDeSerieLP : public QDialog, private Ui::TFEditaDiaDeSerieLP {
  Q_OBJECT
 public:
  explicit TFEditaDiaDeSerieLP(QWidget* parent = nullptr);

  // Where the record goes decides which days fit: the answer is the reason a
  // record is refused, empty when it may be written.
  using Check = std::function<std::string(const store::TRegistroLP&)>;
  // Shows `record` and waits; true when the user confirmed a record that passed `check`.
  bool edit(const store::TRegistroLP& record, Check check);
  const store::TRegistroLP& record() const { return record_; }

  bool Aceito = false;

 private:
  void BOkClick();
  std::array<QLineEdit*, 7> fields() const;

  store::TRegistroLP shown_;
  store::TRegistroLP record_;
  Check check_;
};

}  // namespace lpforge
