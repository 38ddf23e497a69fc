/*
 * SeriesView serves the grid and the exports records of an open series file. It reads them in
 * blocks of kBlockRecords and keeps the kBlocksKept most recently used, newest at the back, so
 * scrolling does not reread the file. Each block caches its records' event factors as NaN until
 * first asked. factorOfDay caches one factor per span between event days, built lazily from the
 * file's events, and invalidate drops both caches and the last error. appendCell produces each
 * cell's text, and CellText wraps it.
 */
#include "editor/series_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/price_text.h"
#include "platform/number_text.h"
#include "store/formatters.h"

namespace store::editor {
namespace {

// A screenful and some; a few blocks cover scrolling back and forth.
constexpr int kBlockRecords = 128;
constexpr std::size_t kBlocksKept = 6;
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void SeriesView::invalidate() {
  blocks_.clear();
  eventsIndexed_ = false;
  error_.clear();
}

SeriesView::Block* SeriesView::blockOf(int i) {
  if (i < 1 || i > rowCount()) return nullptr;
  // Blocks start at multiples of the block size plus one: with 128 records, row 130 belongs to the
  // block starting at 129.
  const int first = (i - 1) / kBlockRecords * kBlockRecords + 1;
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (it->first != first) continue;
    // A hit is rotated to the back, so the front always holds the least recently used block, which
    // is the one erased below.
    if (it + 1 != blocks_.end()) std::rotate(it, it + 1, blocks_.end());
    return &blocks_.back();
  }
  Block block;
  block.first = first;
  // Fewer records come back at the end of the file; a negative count is a failure whose reason is
  // kept in error_.
  if (file_.readRecords(first, kBlockRecords, block.records) < 0) {
    error_ = file_.errorText();
    return nullptr;
  }
  block.factors.assign(block.records.size(), kUnknown);
  if (blocks_.size() >= kBlocksKept) blocks_.erase(blocks_.begin());
  blocks_.push_back(std::move(block));
  return &blocks_.back();
}

const TRegistroLP* SeriesView::record(int i) {
  Block* block = blockOf(i);
  if (!block) return nullptr;
  const auto k = static_cast<std::size_t>(i - block->first);
  // The last block may be short, so a row within rowCount can still fall past its records.
  if (k >= block->records.size()) {
    error_ = "O registro " + std::to_string(i) + " de " + file_.NomeArquivo + " não pôde ser lido: fim do arquivo";
    return nullptr;
  }
  return &block->records[k];
}

// The product depends only on which events fall on or after the day, so days
// between the same two event days share it.
double SeriesView::factorOfDay(std::uint16_t day) {
  if (!eventsIndexed_) {
    eventDays_.clear();
    for (const auto& e : file_.events()) eventDays_.push_back(e.Data);
    std::sort(eventDays_.begin(), eventDays_.end());
    eventDays_.erase(std::unique(eventDays_.begin(), eventDays_.end()), eventDays_.end());
    spanFactors_.assign(eventDays_.size() + 1, kUnknown);
    eventsIndexed_ = true;
  }
  // The span is the number of event days before `day`: with events on days 10 and 20, days up to
  // 10 get span 0, days 11 to 20 span 1, later days span 2.
  const auto span =
      static_cast<std::size_t>(std::lower_bound(eventDays_.begin(), eventDays_.end(), day) - eventDays_.begin());
  double& factor = spanFactors_[span];
  if (std::isnan(factor)) factor = file_.PegaFatorDeNominalizacao(day);
  return factor;
}

double SeriesView::eventFactor(int i) {
  Block* block = blockOf(i);
  // A record that cannot be read gets the neutral factor 1.
  if (!block) return 1.0;
  const auto k = static_cast<std::size_t>(i - block->first);
  if (k >= block->records.size()) return 1.0;
  double& factor = block->factors[k];
  if (std::isnan(factor)) factor = factorOfDay(block->records[k].Data);
  return factor;
}

void SeriesView::appendCell(std::string& out, int column, int row, int width) {
  // An out-of-range column or row appends nothing, row 0 holds the titles, and column 0 holds the
  // row number.
  if (column < 0 || column >= kColumnCount) return;
  if (row == 0) {
    out += kColumnTitles[column];
    return;
  }
  if (row < 0 || row > rowCount()) return;
  if (column == 0) {
    out += std::to_string(row);
    return;
  }
  const TRegistroLP* r = record(row);
  if (!r) return;
  const NumberSeparators separators = programSeparators();
  const double factor = nominalFactor(row);
  const auto price = [&](float stored) {
    appendPrice(out, width, factor == 1.0 ? static_cast<double>(stored) : stored * factor, separators.decimal);
  };
  switch (column) {
    case 1: appendDayText(out, r->Data); break;
    case 2: price(r->Fechamento); break;
    case 3: price(r->Maximo); break;
    case 4: price(r->Minimo); break;
    case 5: price(r->Abertura); break;
    case 6: price(r->Medio); break;
    case 7: out += std::to_string(r->NumNeg); break;
    // The volume is written with two decimals and the thousands separator.
    case 8: out += platform::formatGrouped(r->Volume, 2, separators.decimal, separators.thousands, 8); break;
    // Column 9 shows the factor itself, in the price notation.
    case 9: appendPrice(out, width, factor, separators.decimal); break;
  }
}

std::string SeriesView::CellText(int column, int row, int width) {
  std::string text;
  appendCell(text, column, row, width);
  return text;
}

}  // namespace store::editor
