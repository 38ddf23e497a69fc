/*
 * Default behaviour for a price series and the text outputs built on Item and NumItens.
 * TextoDaSerie feeds the clipboard copy, and SalvaComoTexto writes a full file, both skipping
 * items that are not valid. The series is acquired first when it is not loaded. Failures that
 * concern the data are kept in error_ for errorText.
 */
#include "store/series/serie_abstrata.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "store/day_number_text.h"
#include "store/formatters.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

// kTextItems bounds how many trailing items go to the clipboard, and kMaxText bounds the text's
// length.
constexpr int kTextItems = 751;
constexpr std::size_t kMaxText = 62999;

// Only the first point is replaced; the numeric fields carry at most one.
void decimalCommaIfUsed(std::string& field) {
  if (!VirgulaDecimal) return;
  const auto point = field.find('.');
  if (point != std::string::npos) field[point] = ',';
}

// Uses the program's own decimal separator rather than the VirgulaDecimal setting.
std::string withProgramSeparator(float value) {
  std::string text = platform::formatShortest(value);
  const auto point = text.find('.');
  if (point != std::string::npos) text[point] = programSeparators().decimal;
  return text;
}

// "dd/mm/yyyy\thh:nn" of the item's day and minute.
std::string dateAndTime(const TRegistroDia& item) {
  // A Hora of a day or more rolls into the date: Hora 1500 adds one day and leaves 60 minutes,
  // shown as 01:00.
  const int days = item.Data + item.Hora / kMinutesPerDay;
  const int minutes = item.Hora % kMinutesPerDay;
  return dayNumberText(static_cast<std::uint16_t>(days)) + "\t" + twoDigits(minutes / 60) + ":" +
         twoDigits(minutes % 60);
}

}  // namespace

bool TSerieAbstrata::fail(std::string reason) {
  error_ = std::move(reason);
  return false;
}

double TSerieAbstrata::Media() const {
  double sum = 0;
  int valid = 0;
  for (int i = 1; i <= NumItens(); ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido) continue;
    sum += item->Fechamento;
    ++valid;
  }
  // A series with no valid item averages to 0, not a division by zero.
  return valid == 0 ? 0 : sum / valid;
}

void TSerieAbstrata::RemoveItens(int, int) { throw EStoreError("Função não implementada"); }

void TSerieAbstrata::RemoveDias(std::uint16_t, std::uint16_t) { throw EStoreError("Função não implementada"); }

bool TSerieAbstrata::MultiplicaPeriodo(int, int, double) { throw EStoreError("Função não implementada"); }

bool TSerieAbstrata::PrimeiroValido(int& first) const {
  first = 0;
  return false;
}

std::string TSerieAbstrata::TextoDaSerie() {
  // A series that is not acquired is loaded first.
  if (references_ == 0) Carrega();
  const int last = UltimoIndice();
  // With last 1000, first is 250, which gives 751 positions. Fewer than 751 start from item 1.
  const int first = last < kTextItems ? 1 : last - (kTextItems - 1);
  std::string text;
  for (int i = first; i <= last; ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido || item->Maximo == 0) continue;
    // Data 45000 with Hora 720 gives 45000.5.
    const double dateTime = item->Data + static_cast<double>(item->Hora) / kMinutesPerDay;
    for (std::string field :
         {platform::formatFixed(dateTime, 6, 15), FormataCientifico(item->Maximo), FormataCientifico(item->Minimo),
          FormataCientifico(item->Fechamento), FormataCientifico(item->Abertura)}) {
      decimalCommaIfUsed(field);
      text += field;
      text += '\t';
    }
    // The trailing tab becomes the line's CR, so each line ends in CRLF.
    text.back() = '\r';
    text += '\n';
    // Past the limit the whole text is dropped. The empty result is what the clipboard copy
    // reports as too long.
    if (text.size() > kMaxText) return {};
  }
  // Strips the last line's CRLF.
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

void TSerieAbstrata::CopiaParaAreaDeTransferencia() {
  // A series that is not acquired copies nothing and shows no message.
  if (references_ == 0) return;
  const std::string text = TextoDaSerie();
  if (text.empty()) {
    platform::dialogs().beep();
    platform::dialogs().showMessage(platform::MessageKind::Error, "WEX", "Série longa demais para ser copiada");
    return;
  }
  platform::clipboard().setText(text);
}

bool TSerieAbstrata::SalvaComoTexto(const std::string& path) {
  // An empty series is loaded before it is written.
  if (NumItens() == 0) Carrega();
  std::string text;
  for (int i = 1; i <= NumItens(); ++i) {
    const TRegistroDia* item = Item(i);
    if (!item || !item->Valido) continue;
    text += dateAndTime(*item);
    for (const float value : {item->Abertura, item->Maximo, item->Minimo, item->Fechamento, item->Volume})
      text += "\t" + withProgramSeparator(value);
    text += "\r\n";
  }
  std::string reason;
  if (!platform::writeFileAtomically(path, text, reason))
    return fail("Não foi possível gravar a série " + Descricao() + " em " + path + ": " + reason);
  // The previous failure is cleared only once the file was written.
  error_.clear();
  return true;
}

}  // namespace store
