/*
 * Loads an indexer's closes into memory and answers the value in force on a day. CarregaSerie
 * reads only the tail it needs and keeps at most one entry dated on or before `since`.
 * RessetaIndexador and IndexadorValido then walk those entries with a forward-only cursor. Each
 * pass must start with a reset and ask for days in ascending order.
 */
#include "store/series/serie_indexador.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "store/series/record_window.h"

namespace store {
namespace {

bool quoted(const TRegistroDia& r) { return r.Valido != 0; }

}  // namespace

// Keeps the file's reason before closing, so the reason survives the close.
bool TSerieIndexador::fail() {
  error_ = seriesFile_.errorText();
  seriesFile_.FechaArquivo();
  return false;
}

bool TSerieIndexador::CarregaSerie(const std::string& path, std::uint16_t since) {
  loaded_ = false;
  entries_.clear();
  error_.clear();
  seriesFile_.AbreArquivo(path, TArquivoDeSerie::Access::ReadOnly);
  if (!seriesFile_.Aberto) {
    error_ = seriesFile_.errorText();
    return false;
  }
  const int n = seriesFile_.NumRegistros;
  std::span<const TRegistroDia> records;
  if (n > 0) {
    std::vector<TRegistroDia> last;
    // The last record's day bounds how far back readRecordsFrom must start.
    if (seriesFile_.readDayRecords(n, 1, last) != 1) return fail();
    int first = 0;
    records = readRecordsFrom(seriesFile_, since, n, last.front().Data, first);
    if (first < 0) return fail();
    // The value in force on `since` may come from a quoted record further back.
    const bool hasValueUntil = std::any_of(records.begin(), records.end(),
                                           [since](const TRegistroDia& r) { return r.Valido && r.Data <= since; });
    TRegistroDia previous;
    // Searches before the span only when the span holds no quoted value on or before `since`.
    const int previousNumber = hasValueUntil ? 0 : lastRecordWhere(seriesFile_, first - 1, quoted, previous);
    if (previousNumber < 0) return fail();
    // The earlier value goes first, so entries stay in ascending day order.
    if (previousNumber > 0) entries_.emplace_back(previous.Data, previous.Fechamento);
  }
  for (const auto& r : records)
    if (r.Valido) entries_.emplace_back(r.Data, r.Fechamento);
  // Only the last value on or before `since` is needed of the earlier ones.
  const auto after = std::find_if(entries_.begin(), entries_.end(), [since](const auto& e) { return e.first > since; });
  // Days 10, 20 and 30 with `since` 25: after points at 30, so 10 is erased and 20 stays as the
  // value in force.
  if (after - entries_.begin() > 1) entries_.erase(entries_.begin(), std::prev(after));
  path_ = seriesFile_.NomeArquivo;
  loaded_ = true;
  // The entries are held in memory, so the file is not kept open.
  seriesFile_.FechaArquivo();
  RessetaIndexador();
  return true;
}

void TSerieIndexador::RessetaIndexador() {
  cursor_ = 0;
  // A new pass starts from the first entry's value.
  current_ = entries_.empty() ? 0 : entries_.front().second;
}

bool TSerieIndexador::IndexadorValido(std::uint16_t day, double& value) {
  if (entries_.empty()) return false;
  // Moves past entries dated before `day`, carrying the value of each one passed. It never passes
  // the last entry.
  while (entries_[cursor_].first < day && cursor_ + 1 < entries_.size()) {
    current_ = entries_[cursor_].second;
    ++cursor_;
  }
  // A day before the first entry has no value in force.
  if (cursor_ == 0 && day < entries_.front().first) return false;
  // With entries (10, 1.5) and (20, 2.0), day 15 stops at the entry for 20 and falls back to 1.5.
  // Day 20 and any later day give 2.0.
  const double candidate = day >= entries_[cursor_].first ? entries_[cursor_].second : 0;
  // A zero close does not replace the value carried from before.
  if (candidate != 0) current_ = candidate;
  value = current_;
  return value != 0;
}

bool TSerieIndexador::IndexadorOk(std::string& path) const {
  path = path_;
  return loaded_;
}

}  // namespace store
