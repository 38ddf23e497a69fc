/*
 * Turns typed event inputs into adjustment factors, records events in the LP header, applies or
 * undoes them on the records, and reads and writes the event list file. Each command first makes
 * sure the header is loaded and then changes the list and the two adjust flags in memory. It saves
 * the header through saveOrReload and only then calls AplicaEvento or DesaplicaEvento. A failed
 * save therefore puts the list in memory back to the one on disk before any record is touched.
 */
#include "editor/events.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editor/price_text.h"
#include "platform/file.h"
#include "platform/general_number.h"
#include "platform/number_text.h"
#include "store/formatters.h"
#include "store/full_date.h"
#include "store/short_real.h"

namespace store::editor {
namespace {

std::string fullListText(const TArquivoDeSerie& file) {
  return "A lista de eventos de " + file.NomeArquivo + " está cheia (" + std::to_string(kMaxEvents) +
         " eventos); nada foi gravado";
}

bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// The header as the command needs it: loaded, so that the list can be saved.
bool headerReady(TArquivoDeSerie& file, std::string& error) {
  // An already loaded header is reused; otherwise LoadHeader runs and its error text becomes the
  // command's.
  if (file.headerLoaded() || file.LoadHeader()) return true;
  return fail(error, file.errorText());
}

// Writes the header; on failure the list in memory goes back to the one on disk.
bool saveOrReload(TArquivoDeSerie& file, std::string& error) {
  if (file.SaveHeader()) return true;
  error = file.errorText() + "; nenhum registro foi alterado";
  // When the reload fails too, both reasons are joined with "; ".
  if (!file.LoadHeader()) error += "; " + file.errorText();
  return false;
}

// Writes the two header bytes, each as 1 or 0.
void setFlags(TArquivoDeSerie& file, bool volume, bool prices) {
  file.header()[kAdjustVolumeOffset] = volume ? 1 : 0;
  file.header()[kAdjustPricesOffset] = prices ? 1 : 0;
}

// Round-trips a factor through the short real encoding, giving the value the file can actually
// hold.
double storedFactor(double factor) { return shortRealToFactor(factorToShortReal(factor)); }

// NaN and infinities fail isfinite; the bound also refuses zero and negatives.
bool acceptable(double factor) { return std::isfinite(factor) && factor > kSmallestFactor; }

FactorResult refused(int input, std::string message) { return FactorResult{std::nullopt, input, std::move(message)}; }

// The year of a short date: two digits as the store's calendar reads them.
int fullYear(int year, std::size_t digits) {
  // Two digits or fewer map into 1950..2049: "12" gives 2012, "75" gives 1975, "7" gives 2007;
  // "2012" is kept as typed.
  if (digits > 2) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

// A date text of digits and "/" read in the order of the user's short date format.
std::optional<std::uint16_t> shortDateDay(std::string_view text) {
  const std::string& format = platform::userSeparators().shortDate;
  const auto posOf = [&](char c) { return format.find(c); };
  std::array<std::pair<std::size_t, char>, 3> order = {{{posOf('d'), 'd'}, {posOf('M'), 'M'}, {posOf('y'), 'y'}}};
  // The format's positions of d, M and y set the order of the three parts; "dd/MM/yyyy" gives 0,
  // 3, 6, so day, month, year. A letter the format lacks has position npos and sorts last.
  std::sort(order.begin(), order.end());
  int day = 0, month = 0, year = 0;
  std::size_t yearDigits = 0;
  std::size_t start = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    // The first two parts end at a '/' and the last runs to the end of the text; an empty part or
    // one over 4 characters is refused.
    const std::size_t end = k < 2 ? text.find('/', start) : text.size();
    if (end == std::string_view::npos || end == start || end - start > 4) return std::nullopt;
    const auto part = text.substr(start, end - start);
    // A slash left in the last part means too many parts, so the text is refused.
    if (k == 2 && part.find('/') != std::string_view::npos) return std::nullopt;
    int value = 0;
    // The parts hold only digits here, since parseEventList builds the date text from digits and
    // '/' alone.
    std::from_chars(part.data(), part.data() + part.size(), value);
    switch (order[k].second) {
      case 'd': day = value; break;
      case 'M': month = value; break;
      default: year = value; yearDigits = part.size();
    }
    start = end + 1;
  }
  return dayNumberOfDate(day, month, fullYear(year, yearDigits));
}

}  // namespace

int eventKindIndex(char letter) {
  for (std::size_t k = 0; k < kEventKinds.size(); ++k)
    if (kEventKinds[k].letter == letter) return static_cast<int>(k);
  return -1;
}

// Every input is parsed first, including inputs the kind ignores, and the first unparsable one is
// refused with its index.
FactorResult eventFactor(char kind, const std::vector<std::string>& inputs) {
  std::vector<double> v;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const auto value = parseUserDouble(inputs[k]);
    if (!value) return refused(static_cast<int>(k), "\"" + inputs[k] + "\" não é um número");
    v.push_back(*value);
  }
  // Only the count is checked; inputs beyond what the kind uses are ignored.
  const auto need = [&](std::size_t n) { return v.size() >= n; };
  double factor = 0;
  switch (kind) {
    case 'F':
    case 'd':
    case 'V':
      if (!need(1)) return refused(0, "Falta o valor");
      if (v[0] <= 0) return refused(0, "O fator deve ser maior que zero");
      factor = v[0];
      break;
    case 'G':
      if (!need(1)) return refused(0, "Falta o valor");
      if (v[0] <= 0) return refused(0, "O grupamento deve ser maior que zero");
      // A grouping of 10 gives a factor of 0.1.
      factor = 1.0 / v[0];
      break;
    case 'B':
      if (!need(1)) return refused(0, "Falta a porcentagem");
      if (v[0] <= -100) return refused(0, "A bonificação deve ser maior que -100%");
      // A bonus of 10% gives 1.1; -100% or less would give zero or a negative factor.
      factor = v[0] / 100 + 1;
      break;
    case 'S': {
      if (!need(3)) return refused(0, "Faltam valores");
      // Inputs arrive as subscription price, current price, percentage. With a = 10, c = 8, p =
      // 50: q = 0.5, (10 + 4) / 1.5 ≈ 9.333, factor ≈ 1.0714.
      const double c = v[0], a = v[1], p = v[2];
      if (a <= 0) return refused(1, "O preço atual deve ser maior que zero");
      if (c <= 0) return refused(0, "O preço da subscrição deve ser maior que zero");
      if (p <= 0) return refused(2, "A porcentagem de subscrição deve ser maior que zero");
      if (c >= a) return refused(0, "Preço da subscrição deve ser menor que o atual");
      const double q = p / 100;
      factor = a / ((a + c * q) / (1 + q));
      break;
    }
    case 'D':
    case 'J':
    case 'C':
    case 'R':
    case 'A':
    case 'r': {
      if (!need(2)) return refused(0, "Faltam valores");
      const double a = v[0], c = v[1];
      if (a <= 0) return refused(0, "O preço atual deve ser maior que zero");
      if (c <= 0) return refused(1, "O valor por ação deve ser maior que zero");
      if (c >= a) return refused(1, "O valor por ação deve ser menor que o preço atual");
      // With a = 20 and c = 2, the factor is 20 / 18 ≈ 1.111.
      factor = a / (a - c);
      break;
    }
    // An unknown kind names no input, hence -1.
    default: return refused(-1, std::string("Tipo de evento desconhecido: ") + kind);
  }
  // The float check refuses a factor that is finite as a double but not in the single precision it
  // is stored in.
  if (!acceptable(factor) || !std::isfinite(static_cast<float>(factor)))
    return refused(0, "O fator resultante (" + platform::formatShortest(factor) + ") está fora do intervalo aceito");
  return FactorResult{factor, -1, {}};
}

void setFlagsFor(TArquivoDeSerie& file, char kind) { setFlags(file, kind == 'V', kind != 'V'); }

// V is recorded with factor 1.0, but the records are still divided by f, the stored factor.
bool applyNewEvent(TArquivoDeSerie& file, char kind, std::uint16_t day, double factor, std::string& error) {
  error.clear();
  if (!headerReady(file, error)) return false;
  if (!acceptable(factor)) return fail(error, "Fator de evento inválido: " + platform::formatShortest(factor));
  // A full list is refused before anything changes in memory or on disk.
  if (file.eventCount() >= kMaxEvents) return fail(error, fullListText(file));
  const double f = storedFactor(factor);
  file.AddEvento(day, kind, kind == 'V' ? 1.0 : f);
  setFlagsFor(file, kind);
  if (!saveOrReload(file, error)) return false;
  if (!file.AplicaEvento(day, f)) return fail(error, file.errorText());
  return true;
}

bool insertEvent(TArquivoDeSerie& file, int position, char kind, std::uint16_t day, double factor, bool apply,
                 std::string& error) {
  error.clear();
  if (!headerReady(file, error)) return false;
  if (!acceptable(factor)) return fail(error, "Fator de evento inválido: " + platform::formatShortest(factor));
  if (file.eventCount() >= kMaxEvents) return fail(error, fullListText(file));
  // Position count + 1 appends after the last entry.
  if (position < 1 || position > file.eventCount() + 1)
    return fail(error, "Posição de evento inválida: " + std::to_string(position));
  // The factor goes in as computed; the application below reads back the stored Fator, so the
  // records are divided by the value the list now holds.
  file.InsEvento(position, day, kind, factor);
  if (apply)
    setFlagsFor(file, kind);
  else
    setFlags(file, false, false);
  if (!saveOrReload(file, error)) return false;
  if (apply && !file.AplicaEvento(day, shortRealToFactor(file.events()[position - 1].Fator)))
    return fail(error, file.errorText());
  return true;
}

bool deleteEvent(TArquivoDeSerie& file, int position, bool undo, std::string& error) {
  error.clear();
  if (!headerReady(file, error)) return false;
  if (position < 1 || position > file.eventCount())
    return fail(error, "O evento " + std::to_string(position) + " não existe em " + file.NomeArquivo);
  if (undo) {
    // The flags are set for the entry's own kind and saved before DesaplicaEvento undoes that
    // entry.
    setFlagsFor(file, static_cast<char>(file.events()[position - 1].Tipo));
    if (!saveOrReload(file, error)) return false;
    // A failed undo returns before DelEvento, so the entry stays in the list.
    if (!file.DesaplicaEvento(position))
      return fail(error, file.errorText() + "; o evento " + std::to_string(position) + " foi mantido na lista");
    // The cleared flags are saved together with the deletion below.
    setFlags(file, false, false);
  }
  file.DelEvento(position);
  // After an undo, a failed save leaves the records already multiplied back; the message says so,
  // and the list is reloaded from disk.
  if (!file.SaveHeader()) {
    error = file.errorText();
    if (undo) error += "; os preços já foram corrigidos";
    if (!file.LoadHeader()) error += "; " + file.errorText();
    return false;
  }
  return true;
}

bool parseEventList(std::string_view text, std::vector<ListedEvent>& events, std::string& error) {
  events.clear();
  const char decimal = programSeparators().decimal;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Splits on LF, so a trailing CR from CR LF text is dropped here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t i = 0;
    std::string dateText, numberText;
    // Each line is read as a date of digits and '/', then any TABs, spaces or ';', then a number;
    // only the first 20 characters of each part are kept.
    for (; i < line.size() && (line[i] == '/' || (line[i] >= '0' && line[i] <= '9')); ++i)
      if (dateText.size() < 20) dateText += line[i];
    for (; i < line.size() && (line[i] == '\t' || line[i] == ' ' || line[i] == ';'); ++i) {}
    for (; i < line.size() && (line[i] == ',' || line[i] == '.' || (line[i] >= '0' && line[i] <= '9')); ++i)
      if (numberText.size() < 20) numberText += line[i] == ',' || line[i] == '.' ? decimal : line[i];
    // A line lacking a date or a number, such as a blank line or a title, is skipped but still
    // counted for the line numbers.
    if (dateText.empty() || numberText.empty()) continue;
    const auto day = shortDateDay(dateText);
    const auto factor = parseUserDouble(numberText);
    // The first bad line aborts with its 1-based number; events already parsed stay in the vector.
    if (!day || !factor || !acceptable(*factor))
      return fail(error, "Erro em linha de evento " + std::to_string(lineNumber) + ":" + std::string(line));
    events.push_back(ListedEvent{*day, *factor});
  }
  return true;
}

bool loadEventList(TArquivoDeSerie& file, const std::string& listFile, int& applied, std::string& error) {
  applied = 0;
  error.clear();
  std::string text, reason;
  if (!platform::readWholeFile(listFile, text, reason)) return fail(error, reason);
  std::vector<ListedEvent> events;
  if (!parseEventList(text, events, error)) return false;
  if (!headerReady(file, error)) return false;
  // The room check runs before anything is added, so a list that does not fit changes nothing.
  if (file.eventCount() + std::ssize(events) > kMaxEvents)
    return fail(error, "Erro: excesso de eventos (" + std::to_string(file.eventCount()) + " na lista e " +
                           std::to_string(events.size()) + " no arquivo; o máximo é " + std::to_string(kMaxEvents) +
                           "); nada foi aplicado");
  // All events are added as F and saved in a single header write, then applied in file order.
  for (const auto& e : events) file.AddEvento(e.day, 'F', e.factor);
  setFlagsFor(file, 'F');
  if (!saveOrReload(file, error)) return false;
  for (const auto& e : events) {
    // A failure stops the loop; earlier events stay applied and every event stays listed, and the
    // message counts how many were applied.
    if (!file.AplicaEvento(e.day, storedFactor(e.factor)))
      return fail(error, "Eventos aplicados: " + std::to_string(applied) + " de " + std::to_string(events.size()) +
                             "; " + file.errorText());
    ++applied;
  }
  return true;
}

std::string eventFactorText(double storedFactor) {
  // The factor is narrowed to single precision before formatting, and '.' then becomes the
  // program's decimal separator.
  std::string text = platform::formatGeneral15(static_cast<float>(storedFactor));
  const char decimal = programSeparators().decimal;
  if (decimal != '.') std::replace(text.begin(), text.end(), '.', decimal);
  return text;
}

std::vector<std::array<std::string, 4>> eventRows(const TArquivoDeSerie& file) {
  std::vector<std::array<std::string, 4>> rows;
  rows.push_back({"Evento", "Tipo", "Data", "Fator"});
  int number = 0;
  for (const auto& e : file.events())
    rows.push_back({std::to_string(++number), std::string(1, static_cast<char>(e.Tipo)), TextoDoDia(e.Data),
                    eventFactorText(shortRealToFactor(e.Fator))});
  // The trailing empty row has four empty cells, which the export writes as ";;;" followed by CR
  // LF.
  rows.push_back({});
  return rows;
}

std::string eventListExport(const TArquivoDeSerie& file) {
  std::string text;
  for (const auto& row : eventRows(file)) text += row[0] + ";" + row[1] + ";" + row[2] + ";" + row[3] + "\r\n";
  return text;
}

}  // namespace store::editor
