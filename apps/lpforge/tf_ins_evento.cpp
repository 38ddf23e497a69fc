/*
 * Collects a new event: the combo picks the kind and its page of inputs, and OK turns that page's
 * texts into a factor. inputsOf maps the combo index to the page's fields, and the same index
 * picks the kind letter in kEventKinds, so combo, pages and table must share one order. Only a
 * valid date and a factor that parses set kind, day and factor and accept.
 */
#include "apps/lpforge/tf_ins_evento.h"

#include "apps/lpforge/day_dates.h"
#include "editor/events.h"
#include "platform/dialogs.h"
#include "store/calendar.h"
#include "store/process_values.h"

namespace lpforge {

TFInsEvento::TFInsEvento(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  EdData->setDate(dateOfDay(store::Hoje));
  // The combo index is used as the page index, so the page shown always matches the chosen kind.
  connect(cmbevento, &QComboBox::currentIndexChanged, NoteBook, &QStackedWidget::setCurrentIndex);
  connect(BOk, &QPushButton::clicked, this, &TFInsEvento::BOkClick);
  connect(BCancela, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<QLineEdit*> TFInsEvento::inputsOf(int kindIndex) const {
  switch (kindIndex) {
    case 0: return {EdFator};
    case 1: return {EdPrAtDiv, EdDiv};
    case 2: return {EdBoni};
    case 3: return {EdPrSubs, EdPrAtSubs, EdPercSubs};
    case 4: return {edPrAtJur, EdJur};
    case 5: return {edDesdobro};
    case 6: return {edGrupamento};
    case 7: return {edPrAtCis, edCisao};
    case 8: return {EdPrAtRes, EdRestituicao};
    case 9: return {edVolume};
    case 10: return {EdPrAtAmo, EdAmortizacao};
    // Index 11 and any other index fall here.
    default: return {EdPrAtRen, EdRendimento};
  }
}

void TFInsEvento::prefill(std::uint16_t day, const QString& currentPrice) {
  EdData->setDate(dateOfDay(day));
  // Every kind's current-price input gets the same price.
  for (QLineEdit* price : {EdPrAtDiv, EdPrAtSubs, edPrAtJur, edPrAtCis, EdPrAtRes, EdPrAtAmo, EdPrAtRen})
    price->setText(currentPrice);
}

void TFInsEvento::BOkClick() {
  // Cleared first so a refused OK leaves no earlier factor.
  factor_ = 0;
  const std::uint16_t day = dayOfDate(EdData->date());
  if (day == 0) {
    platform::dialogs().beep();
    EdData->setFocus();
    return;
  }
  const int index = cmbevento->currentIndex();
  const char kind = store::editor::kEventKinds[static_cast<std::size_t>(index)].letter;
  const auto inputs = inputsOf(index);
  std::vector<std::string> texts;
  for (const QLineEdit* input : inputs) texts.push_back(input->text().toStdString());
  const auto result = store::editor::eventFactor(kind, texts);
  if (!result.factor) {
    platform::dialogs().beep();
    platform::dialogs().showMessage(platform::MessageKind::Error, windowTitle().toStdString(), result.message);
    // The bound check keeps a badInput beyond this page's inputs from indexing outside the vector.
    if (result.badInput >= 0 && result.badInput < static_cast<int>(inputs.size())) inputs[result.badInput]->setFocus();
    return;
  }
  kind_ = kind;
  day_ = day;
  factor_ = *result.factor;
  accept();
}

}  // namespace lpforge
