/*
 * Moves a series between its LP file and outside formats. Exports read records through SeriesView
 * and write either a tab-separated text with a ".prt" events file or a workbook, built by
 * saveWorkbook over a BIFF2 or Office Open XML cell writer. Import reads the whole text, parses
 * each line with parseImportLine and requires strictly rising dates. It then reads the events file
 * with parseEventsFile and builds the LP bytes and any overflow bytes in memory. Both directions
 * write under AtomicFileWriter and commit a pair with commitEventsThenMain, and each reports Done,
 * Cancelled or Failed, with the reason in `error`.
 */
#include "editor/series_transfer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "editor/events.h"
#include "editor/paired_commit.h"
#include "editor/price_text.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "store/calendar.h"
#include "store/events_pair.h"
#include "store/little_endian.h"
#include "store/short_real.h"
#include "xls/sheet_cells.h"
#include "xls/xls_file.h"
#include "xls/xlsx_file.h"

namespace store::editor {
namespace {

// Only this many skipped line numbers are kept; summaryText marks the rest with "...".
constexpr std::size_t kSkippedLinesShown = 5;

Outcome failed(std::string& error, std::string text) {
  error = std::move(text);
  return Outcome::Failed;
}

std::string lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The file name part of a path; empty for a path ending in "/".
std::string fileNamePart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Widening to 64 bits keeps done * 100 from overflowing; a total of zero counts as finished.
int percentOf(int done, int total) { return total > 0 ? static_cast<int>(std::int64_t{done} * 100 / total) : 100; }

// Without a callback nothing is ever cancelled.
bool cancelled(const Progress& progress, int percent) { return progress && !progress(percent); }

// The events file of a text export: one line per entry, its factor in the
// fewest digits that read back to the stored value.
std::string eventsFileBytes(const TArquivoDeSerie& file) {
  std::string text;
  for (const auto& e : file.events()) {
    text += TextoDoDia(e.Data);
    text += ';';
    // The factor is written in the fewest digits, with the program's separator, which is the form
    // parseEventsFile reads.
    text += shortestUserText(shortRealToFactor(e.Fator));
    text += ';';
    text += static_cast<char>(e.Tipo);
    text += "\r\n";
  }
  return text;
}

// Splits on "\n", dropping a "\r" before it; calls `line` with each and its number.
template <class F>
void forEachLine(std::string_view text, F&& line) {
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view current = text.substr(0, end);
    // A last line without "\n" is still passed on, and a final "\n" adds no empty line: "a\r\nb\n"
    // gives "a" and "b".
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    // Line numbers start at 1; a false from the callback stops the walk.
    if (!line(current, ++number)) return;
  }
}

bool isSeparator(char c) { return c == '\b' || c == '\t' || c == ' ' || c == ';'; }
bool isTokenChar(char c) {
  // Both "," and "." are kept in tokens so that either decimal separator and thousands grouping
  // reach parseUserReal, and "/" is kept for dates.
  return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == 'E' || c == 'e';
}

// Final extension `extension` (lower case, with its point) in any letter case.
bool hasExtension(const std::string& path, std::string_view extension) {
  const std::string name = fileNamePart(path);
  // The name must be longer than the extension, so a file named just ".xls" does not count.
  return name.size() > extension.size() && lower(name.substr(name.size() - extension.size())) == extension;
}

// The workbook's cells: the grid's titles over one row per record, then `save`.
template <class Save>
Outcome saveWorkbook(SeriesView& view, xls::SheetCells& cells, Save&& save, const Progress& progress,
                     std::string& error) {
  const int n = view.rowCount();
  // Titles of grid columns 1 to 9 go to sheet columns 0 to 8, since the row-number column is left
  // out.
  for (int c = 1; c <= 9; ++c) cells.label(0, c - 1, kColumnTitles[c]);
  const platform::Notation integer{0, false};
  Outcome outcome = Outcome::Done;
  for (int i = 1; i <= n; ++i) {
    const TRegistroLP* r = view.record(i);
    if (!r) return failed(error, view.errorText() + "; nada foi exportado");
    const double factor = view.eventFactor(i);
    cells.date(i, 0, r->Data);
    const float prices[] = {r->Fechamento, r->Maximo, r->Minimo, r->Abertura, r->Medio};
    for (int k = 0; k < 5; ++k) {
      double value = 0;
      if (view.nominal()) {
        // Nominal values are the stored price times its event factor, unrounded.
        value = factor * prices[k];
      } else {
        std::string shown;
        // Otherwise the stored price is rounded through the same text the text export writes, with
        // "." as the point, and read back, so the sheet holds those digits; an unreadable text
        // becomes 0.
        appendPrice(shown, kExportWidth, prices[k], '.');
        value = platform::parseDouble(trimmed(shown)).value_or(0.0);
      }
      cells.number(i, k + 1, value, priceNotation(value));
    }
    cells.number(i, 6, r->NumNeg, integer);
    cells.number(i, 7, r->Volume, integer);
    cells.number(i, 8, factor, priceNotation(factor));
    // A cancel still saves the rows filled so far and returns Cancelled, unless the save throws.
    if (cancelled(progress, percentOf(i, n))) {
      outcome = Outcome::Cancelled;
      error = "Exportação interrompida";
      break;
    }
  }
  try {
    save();
  } catch (const std::exception& e) {
    // A failed save turns even a cancelled export into Failed.
    return failed(error, e.what());
  }
  return outcome;
}

}  // namespace

bool isWorkbookName(const std::string& path) { return hasExtension(path, ".xls"); }

bool isXlsxName(const std::string& path) { return hasExtension(path, ".xlsx"); }

std::string eventsFileName(const std::string& textPath) {
  const std::string name = fileNamePart(textPath);
  if (name.size() >= 4 && lower(name.substr(name.size() - 4)) == ".txt")
    return textPath.substr(0, textPath.size() - 4) + ".prt";
  return textPath + ".prt";
}

Outcome exportText(SeriesView& view, const std::string& path, const Progress& progress, std::string& error) {
  error.clear();
  TArquivoDeSerie& file = view.file();
  // The text stays under a temporary name until commitEventsThenMain renames it.
  platform::AtomicFileWriter text(path);
  if (!text.open()) return failed(error, text.errorText());
  std::string line;
  // The text has no factor column; the events file carries the events instead.
  for (int c = 1; c <= 8; ++c) {
    if (c > 1) line += '\t';
    line += kColumnTitles[c];
  }
  line += "\r\n";
  const int n = view.rowCount();
  Outcome outcome = Outcome::Done;
  for (int i = 1; i <= n; ++i) {
    // Each pass writes the line built by the pass before (the titles on the first), so the error
    // names record i - 1, with 0 standing for the titles line.
    if (!text.write(line)) return failed(error, text.errorText() + " (registro " + std::to_string(i - 1) + ")");
    line.clear();
    if (!view.record(i)) return failed(error, view.errorText() + "; nada foi exportado");
    for (int c = 1; c <= 8; ++c) {
      if (c > 1) line += '\t';
      // Cells are trimmed because CellText pads them to kExportWidth.
      line += trimmed(view.CellText(c, i, kExportWidth));
    }
    line += "\r\n";
    // After a cancel, the line just built is still written below and the pair committed, so the
    // partial export replaces the old one.
    if (cancelled(progress, percentOf(i, n))) {
      outcome = Outcome::Cancelled;
      break;
    }
  }
  if (!text.write(line)) return failed(error, text.errorText());
  const std::string eventsName = eventsFileName(path);
  std::optional<std::string> oldEvents;
  // Errors from exists count as no file; the old contents are kept so the commit can restore them
  // if the text fails.
  if (std::error_code ec; std::filesystem::exists(eventsName, ec)) {
    std::string reason;
    if (!platform::readWholeFile(eventsName, oldEvents.emplace(), reason)) return failed(error, reason);
  }
  platform::AtomicFileWriter events(eventsName);
  // Nominal prices already include the events, so their events file is written empty.
  if (!events.open() || !events.write(view.nominal() ? std::string() : eventsFileBytes(file)))
    return failed(error, events.errorText());
  if (!commitEventsThenMain(&events, oldEvents, text, error)) return Outcome::Failed;
  // The cancel message is set only after the pair is committed.
  if (outcome == Outcome::Cancelled) error = "Exportação interrompida";
  return outcome;
}

Outcome exportWorkbook(SeriesView& view, const std::string& path, const Progress& progress, std::string& error) {
  error.clear();
  const int n = view.rowCount();
  // n + 1 rows count the titles row; the message therefore reports kReaderMaxRows - 1 data rows.
  if (!xls::TXlsFile::fitsReaders(n + 1, 9))
    return failed(error, "A série tem " + std::to_string(n) + " registros; uma planilha Excel é lida só até " +
                             std::to_string(xls::TXlsFile::kReaderMaxRows - 1) + " linhas de dados: " + path +
                             " não foi gravado");
  xls::TXlsFile book;
  xls::Biff2Cells cells(book);
  return saveWorkbook(
      view, cells, [&] { book.SaveToFile(path); }, progress, error);
}

Outcome exportXlsx(SeriesView& view, const std::string& path, const Progress& progress, std::string& error) {
  error.clear();
  try {
    // The book is built inside the try, so an exception from building or saving it becomes Failed
    // with its message.
    xls::XlsxFile book(platform::userSeparators().shortDate);
    return saveWorkbook(
        view, book, [&] { book.saveToFile(path); }, progress, error);
  } catch (const std::exception& e) {
    return failed(error, e.what());
  }
}

Outcome exportSeries(SeriesView& view, const std::string& path, const Progress& progress, std::string& error) {
  if (isXlsxName(path)) return exportXlsx(view, path, progress, error);
  // Any other name, including one without an extension, is exported as text.
  return isWorkbookName(path) ? exportWorkbook(view, path, progress, error) : exportText(view, path, progress, error);
}

std::optional<TRegistroLP> parseImportLine(std::string_view line) {
  std::string tokens[8];
  std::size_t i = 0;
  // Eight tokens are read: the date, the five prices, trades and volume; missing ones stay empty.
  for (auto& token : tokens) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && isTokenChar(line[i])) ++i;
    // A token is cut to 30 characters.
    token = line.substr(start, std::min<std::size_t>(i - start, 30));
    // A character that is neither separator nor token character leaves an empty token and is
    // stepped over, so the next token can move on.
    if (i == start && i < line.size()) ++i;  // a character no token takes
  }
  TRegistroLP r;
  r.Data = TextoParaData(tokens[0]);
  // A date that does not read gives 0 and the line is refused.
  if (r.Data == 0) return std::nullopt;
  float* reals[] = {&r.Fechamento, &r.Maximo, &r.Minimo, &r.Abertura, &r.Medio};
  for (int k = 0; k < 5; ++k) {
    const auto value = parseUserReal(tokens[k + 1], true);
    if (!value) return std::nullopt;
    *reals[k] = *value;
  }
  // Trades are optional: an unreadable or empty token leaves NumNeg as TRegistroLP sets it, but a
  // number outside 0..65535 refuses the line.
  if (const auto trades = platform::parseInt(tokens[6])) {
    if (*trades < 0 || *trades > 65535) return std::nullopt;
    r.NumNeg = static_cast<std::uint16_t>(*trades);
  }
  // Unlike trades, the volume must read.
  const auto volume = parseUserReal(tokens[7], true);
  if (!volume) return std::nullopt;
  r.Volume = *volume;
  return r;
}

bool parseEventsFile(std::string_view text, const std::string& fileName, std::vector<TEvento>& events,
                     std::string& error) {
  events.clear();
  bool ok = true;
  forEachLine(text, [&](std::string_view line, int number) {
    // Blank lines are skipped; bad records the line and returns false, which stops forEachLine.
    if (trimmed(line).empty()) return true;
    const auto bad = [&](const std::string& why) {
      error = "Erro em linha de evento " + std::to_string(number) + " de " + fileName + " (" + why +
              "):" + std::string(line);
      return ok = false;
    };
    const auto first = line.find(';');
    // Only the first two ";" split the line; everything after the second is the kind, of which
    // only the first character counts.
    const auto second = first == std::string_view::npos ? first : line.find(';', first + 1);
    if (second == std::string_view::npos) return bad("são três campos separados por \";\"");
    const std::uint16_t day = TextoParaData(trimmed(line.substr(0, first)));
    if (day == 0) return bad("data inválida");
    const auto factor = parseUserDouble(line.substr(first + 1, second - first - 1));
    // The factor must be finite and above kSmallestFactor.
    if (!factor || !std::isfinite(*factor) || *factor <= kSmallestFactor) return bad("fator inválido");
    const auto kind = trimmed(line.substr(second + 1));
    if (kind.empty() || eventKindIndex(kind[0]) < 0) return bad("tipo de evento desconhecido");
    // The limit is tested before the push, so the first entry beyond kMaxEvents fails and names
    // its line.
    if (std::ssize(events) >= kMaxEvents)
      return bad("mais de " + std::to_string(kMaxEvents) + " eventos, o máximo de uma série");
    events.push_back(TEvento{static_cast<std::uint8_t>(kind[0]), day, factorToShortReal(*factor)});
    return true;
  });
  return ok;
}

namespace {

std::string lpFileBytes(const std::vector<TRegistroLP>& records, const std::vector<TEvento>& events) {
  // The buffer starts zeroed; the magic number, the header's event count and slots, and the
  // records are then written over it.
  std::string bytes(static_cast<std::size_t>(kHeaderSize) + records.size() * kRecordSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  writeLe16(kMagicNumber, out);
  // Only the first kHeaderEventSlots events fit in the header; the rest exist only in the overflow
  // file.
  const int inHeader = std::min<int>(std::ssize(events), kHeaderEventSlots);
  out[kEventCountOffset] = static_cast<unsigned char>(inHeader);
  for (int k = 0; k < inHeader; ++k) encodeEvent(events[k], out + kEventsOffset + kEventSize * k);
  for (std::size_t k = 0; k < records.size(); ++k) encodeRecord(records[k], out + kHeaderSize + k * kRecordSize);
  return bytes;
}

// What is wrong with the pair an import replaces, when its header and overflow
// file disagree (a write stopped between the two); "" when there is no LP file.
std::string pairDisagreement(const std::string& lpPath, std::string_view overflow, const std::string& overflowName) {
  platform::File old;
  unsigned char header[kHeaderSize];
  // An LP file that is missing or shorter than a header yields "", as if there were none.
  if (!old.open(lpPath, platform::OpenMode::Read) || !old.readExact(header, sizeof header)) return {};
  return eventsPairDisagreement(header, overflow, overflowName);
}

std::string overflowBytes(const std::vector<TEvento>& events) {
  std::string bytes(events.size() * kEventSize, '\0');
  for (std::size_t k = 0; k < events.size(); ++k)
    encodeEvent(events[k], reinterpret_cast<unsigned char*>(bytes.data()) + k * kEventSize);
  return bytes;
}

}  // namespace

Outcome importSeries(const std::string& textPath, const std::string& lpPath, const Progress& progress,
                     ImportSummary& summary, std::string& error) {
  summary = {};
  error.clear();
  std::string text, reason;
  if (!platform::readWholeFile(textPath, text, reason)) return failed(error, reason);
  std::vector<TRegistroLP> records;
  bool ok = true;
  Outcome outcome = Outcome::Done;
  // At least 1, so an empty text does not divide by zero.
  const auto totalBytes = std::max<std::size_t>(text.size(), 1);
  std::size_t bytesRead = 0;
  int lastPercent = -1;
  forEachLine(text, [&](std::string_view line, int number) {
    // The "+ 1" counts the "\n" that forEachLine removed; the percentage is capped at 100 below.
    bytesRead += line.size() + 1;
    if (trimmed(line).empty()) return true;
    const auto record = parseImportLine(line);
    if (!record) {
      ++summary.skipped;
      if (summary.firstSkipped.size() < kSkippedLinesShown) summary.firstSkipped.push_back(number);
      return true;
    }
    // An equal or earlier date stops the whole import instead of being skipped like an unreadable
    // line.
    if (!records.empty() && record->Data <= records.back().Data) {
      error = "Linha " + std::to_string(number) + " de " + textPath + ": a data " + TextoDoDia(record->Data) +
              " não é posterior à da linha anterior (" + TextoDoDia(records.back().Data) + ")";
      return ok = false;
    }
    if (std::ssize(records) >= kMaxRecords) {
      error = textPath + " tem mais registros do que cabem num arquivo LP (" + std::to_string(kMaxRecords) + ")";
      return ok = false;
    }
    records.push_back(*record);
    const int percent = static_cast<int>(std::min<std::size_t>(bytesRead * 100 / totalBytes, 100));
    // The callback is called only when the percentage changes.
    if (percent != lastPercent && cancelled(progress, lastPercent = percent)) {
      outcome = Outcome::Cancelled;
      return false;
    }
    return true;
  });
  if (!ok) return Outcome::Failed;
  if (outcome == Outcome::Cancelled) {
    error = "Importação interrompida; " + lpPath + " não foi alterado";
    return outcome;
  }
  // A text whose lines were all blank or skipped fails here, leaving any LP file untouched.
  if (records.empty()) return failed(error, textPath + " não tem nenhuma linha de registro; nada foi importado");
  summary.records = static_cast<int>(records.size());

  std::vector<TEvento> events;
  const std::string eventsName = eventsFileName(textPath);
  const auto eventsFound = platform::findCaseInsensitive(eventsName);
  // The summary shows the name found on disk, or the expected name when there is none.
  summary.eventsFile = eventsFound ? eventsFound->string() : eventsName;
  if (eventsFound) {
    summary.eventsFileFound = true;
    std::string eventsText;
    if (!platform::readWholeFile(*eventsFound, eventsText, reason)) return failed(error, reason);
    if (!parseEventsFile(eventsText, summary.eventsFile, events, error)) return Outcome::Failed;
    summary.events = static_cast<int>(events.size());
  }

  // The overflow file is always the whole list: written beyond the header's
  // slots, and over any stale one that would lend the new file its events.
  const std::string overflowName = lpPath + "x";
  const auto staleOverflow = platform::findCaseInsensitive(overflowName);
  const bool writeOverflow = std::ssize(events) > kHeaderEventSlots || staleOverflow;
  std::optional<std::string> oldOverflow;
  if (staleOverflow && !platform::readWholeFile(*staleOverflow, oldOverflow.emplace(), reason))
    return failed(error, reason);
  // A disagreement does not stop the import; it is only reported in the summary.
  if (oldOverflow) summary.replacedPair = pairDisagreement(lpPath, *oldOverflow, staleOverflow->string());
  // The stale file's own name, letter case included, is reused so that it is replaced rather than
  // joined by a second file.
  const std::filesystem::path overflowPath = staleOverflow ? *staleOverflow : std::filesystem::path(overflowName);

  platform::AtomicFileWriter lp(lpPath);
  platform::AtomicFileWriter overflow(overflowPath);
  if (!lp.open() || !lp.write(lpFileBytes(records, events))) return failed(error, lp.errorText());
  if (writeOverflow && (!overflow.open() || !overflow.write(overflowBytes(events))))
    return failed(error, overflow.errorText());
  // Without an overflow file only the LP file is committed.
  if (!commitEventsThenMain(writeOverflow ? &overflow : nullptr, oldOverflow, lp, error)) return Outcome::Failed;
  return Outcome::Done;
}

namespace {

// "1 registro importado", "2 registros importados": the count with its words in number.
std::string counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string summaryText(const ImportSummary& summary) {
  std::string text = counted(summary.records, "registro importado", "registros importados");
  if (summary.skipped > 0) {
    // For 7 skipped lines with 3, 4, 9, 10 and 12 kept, this reads "7 linhas ignoradas (linhas 3,
    // 4, 9, 10, 12, ...)".
    text += "\n" + counted(summary.skipped, "linha ignorada (linha ", "linhas ignoradas (linhas ");
    for (std::size_t k = 0; k < summary.firstSkipped.size(); ++k)
      text += (k ? ", " : "") + std::to_string(summary.firstSkipped[k]);
    text += summary.skipped > std::ssize(summary.firstSkipped) ? ", ...)" : ")";
  }
  if (summary.eventsFileFound)
    text += "\n" + counted(summary.events, "evento carregado de ", "eventos carregados de ") + summary.eventsFile;
  else
    text += "\nSem arquivo de eventos (" + summary.eventsFile + ")";
  if (!summary.replacedPair.empty())
    text += "\nO arquivo substitu\u00eddo e seus eventos n\u00e3o concordavam: " + summary.replacedPair;
  return text;
}

std::string exportedText(const std::string& path) {
  // Workbooks have no events file beside them.
  if (isWorkbookName(path) || isXlsxName(path)) return "Exportado para " + path;
  return "Exportado para " + path + " (eventos em " + eventsFileName(path) + ")";
}

}  // namespace store::editor
