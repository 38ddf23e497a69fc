/*
 * Shows one LP record in a modal form and turns what the user typed back into a record. edit()
 * keeps the shown record and the caller's check, fills the date and the seven fields in the order
 * fields() gives, then runs the dialog. BOkClick parses those fields, asks the check, and only on
 * a clean result stores the record and accepts, so record() is read after edit() returns true.
 */
#include "apps/lpforge/tf_edita_dia_de_serie_lp.h"

#include "apps/lpforge/day_dates.h"
#include "editor/day_edit.h"
#include "platform/dialogs.h"

namespace lpforge {

TFEditaDiaDeSerieLP::TFEditaDiaDeSerieLP(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  connect(BOk, &QPushButton::clicked, this, &TFEditaDiaDeSerieLP::BOkClick);
  connect(BCancela, &QPushButton::clicked, this, &QDialog::reject);
}

std::array<QLineEdit*, 7> TFEditaDiaDeSerieLP::fields() const {
  return {EdFech, EdMax, EdMin, EdAbe, EdMed, EdVol, EdNeg};
}

bool TFEditaDiaDeSerieLP::edit(const store::TRegistroLP& record, Check check) {
  shown_ = record;
  record_ = record;
  check_ = std::move(check);
  Aceito = false;
  EdData->setDate(dateOfDay(record.Data));
  const auto texts = store::editor::dayFieldTexts(record);
  const auto edits = fields();
  for (std::size_t k = 0; k < edits.size(); ++k) edits[k]->setText(QString::fromStdString(texts[k]));
  EdData->setFocus();
  // Aceito is set only by BOkClick, so a dialog closed any other way returns false.
  return exec() == QDialog::Accepted && Aceito;
}

void TFEditaDiaDeSerieLP::BOkClick() {
  store::editor::DayFieldTexts typed;
  const auto edits = fields();
  for (std::size_t k = 0; k < edits.size(); ++k) typed[k] = edits[k]->text().toStdString();
  const auto result = store::editor::readDayFields(shown_, dayOfDate(EdData->date()), typed);
  std::string refusal = result.message;
  // The check runs only on a record that parsed; its answer replaces the parse message, so one box
  // reports either refusal.
  if (result.record && check_) refusal = check_(*result.record);
  if (!result.record || !refusal.empty()) {
    platform::dialogs().beep();
    platform::dialogs().showMessage(platform::MessageKind::Error, windowTitle().toStdString(), refusal);
    // Focus goes to the field the parser blamed; with none blamed, as for a refused day, the date
    // gets it.
    if (result.badField >= 0)
      edits[static_cast<std::size_t>(result.badField)]->setFocus();
    else
      EdData->setFocus();
    return;
  }
  record_ = *result.record;
  Aceito = true;
  accept();
}

}  // namespace lpforge
