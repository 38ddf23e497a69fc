/*
 * Writes a tab-separated table with one row per business day in the range and, for each listed
 * code, one column per item. Table dedupes the codes; prepare must run before write, which starts
 * from the header it builds. write checks every file once, then reads the days in blocks sized by
 * valuesInMemory, fills the rows from the block and streams them through BufferedOutput.
 * writeBulkTable writes to any TableOutput, and exportBulkTable writes to a file through
 * AtomicFileWriter, committing only after every row.
 */
#include "apps/lpbulk/bulk_export.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "apps/lpbulk/asset_code.h"
#include "apps/lpbulk/read_asset_days.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "store/calendar.h"
#include "store/formatters.h"
#include "store/settings.h"

namespace lpbulk {
namespace {

// The buffer is handed on once it reaches 64 KiB; the reserve adds room for the line that crosses
// that size.
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
// Each block reopens every file: blocks are never so short that opening dominates.
constexpr std::size_t kMinimumBlockDays = 64;
// Progress is reported every 256 rows.
constexpr std::int64_t kRowsPerProgress = 256;

// The loop variable is an int: a uint16_t counter would wrap at 65535 and never pass `end`.
std::vector<std::uint16_t> businessDays(std::uint16_t first, std::uint16_t last) {
  // The day loop runs at least once: a reversed range is its first day alone.
  const int end = std::max(first, last);
  std::vector<std::uint16_t> days;
  for (int day = first; day <= end; ++day)
    if (store::DiaUtil(static_cast<std::uint16_t>(day))) days.push_back(static_cast<std::uint16_t>(day));
  return days;
}

class BufferedOutput {
 public:
  explicit BufferedOutput(TableOutput& output) : output_(output) { buffer_.reserve(kFlushBytes + 4096); }
  std::string& buffer() { return buffer_; }
  bool endLine() {
    buffer_ += "\r\n";
    // It flushes only at a line end, so each write holds whole rows; false when the output refused
    // the bytes.
    return buffer_.size() < kFlushBytes || flush();
  }
  bool flush() {
    const bool written = output_.write(buffer_);
    // The buffer is emptied even when the write failed.
    buffer_.clear();
    return written;
  }

 private:
  TableOutput& output_;
  std::string buffer_;
};

// `path` is set by locateFiles; `hasFile` is cleared when a later read of the file fails.
struct Asset {
  std::string code;
  std::string path;
  bool hasFile = false;
};

// The table of one request: its assets (each file read once however often the
// code is listed), its columns and its header.
class Table {
 public:
  // For the codes "A", "B", "A", assets_ holds A and B, and columnAssets_ holds 0, 1, 0: three
  // column groups but only two files read.
  explicit Table(const BulkExportRequest& request)
      : lpDirectory_(request.lpDirectory),
        valuesInMemory_(request.valuesInMemory),
        items_(inItemOrder(request.items)),
        days_(businessDays(request.firstDay, request.lastDay)) {
    std::unordered_map<std::string, std::size_t> indexOf;
    for (auto& code : assetCodes(request.assetLines)) {
      const auto [it, added] = indexOf.try_emplace(code, assets_.size());
      if (added) assets_.push_back(Asset{std::move(code), {}, false});
      columnAssets_.push_back(it->second);
    }
  }

  // The header in Windows-1252; false, naming the code, when a code does not fit.
  bool prepare(std::string& error) {
    // Each column is named "\tCODE.item", with the code in Windows-1252.
    header_ = "Data";
    for (const std::size_t a : columnAssets_) {
      std::string offending;
      // On failure, `offending` holds the character that has no Windows-1252 byte.
      const auto code = platform::utf8ToCp1252(assets_[a].code, &offending);
      if (!code) {
        error = "o código de ativo \"" + assets_[a].code + "\" tem o caractere \"" + offending +
                "\", que não cabe no texto em Windows-1252";
        return false;
      }
      for (const ValueItem item : items_) {
        header_ += '\t';
        header_ += *code;
        header_ += '.';
        header_ += itemText(item);
      }
    }
    header_ += "\r\n";
    return true;
  }

  bool write(TableOutput& output, BulkExportSummary& summary, const ExportProgress& progress) {
    // The summary is reset, so the counts and lists describe this run only.
    summary = {};
    locateFiles(summary);
    BufferedOutput out(output);
    // The header leaves with the first flush, together with the first rows.
    out.buffer() = header_;
    const std::size_t blockDays = daysPerBlock();
    for (std::size_t first = 0; first < days_.size(); first += blockDays) {
      const std::size_t count = std::min(blockDays, days_.size() - first);
      readBlock(first, count, summary);
      for (std::size_t i = 0; i < count; ++i) {
        appendRow(out.buffer(), first + i, i);
        if (!out.endLine()) return false;
        ++summary.dataRows;
        // The total passed is the number of business days, which is also the number of rows.
        if (progress && summary.dataRows % kRowsPerProgress == 0) progress(summary.dataRows, std::ssize(days_));
      }
    }
    if (!out.flush()) return false;
    // The final progress call is made even when there are no rows.
    if (progress) progress(summary.dataRows, std::ssize(days_));
    return true;
  }

 private:
  // Opens each file once up front, so that the summary names the missing and
  // unreadable ones even when the range holds no business day.
  void locateFiles(BulkExportSummary& summary) {
    for (auto& asset : assets_) {
      // Checking with no days and no items tells only whether the file can be read.
      asset.path = store::CompletaNomeComDiretorio(asset.code, ".LP", lpDirectory_);
      std::string reason;
      asset.hasFile = readAssetDays(asset.path, {}, {}, {}, {}, reason);
      if (asset.hasFile) continue;
      // A file present under some letter case but not readable counts as unreadable, with its
      // reason; otherwise the asset has no file.
      if (platform::findCaseInsensitive(asset.path))
        summary.unreadableAssets.push_back({asset.code, reason});
      else
        summary.assetsWithoutFile.push_back(asset.code);
    }
  }

  // With 1,000,000 values in memory and 100 assets of 5 items, 500 values a day give 2000 days a
  // block, capped at the range's size and never below 64. With no values or no days, the whole
  // range is one block, and the step is at least 1.
  std::size_t daysPerBlock() const {
    const std::size_t perDay = assets_.size() * items_.size();
    if (perDay == 0 || days_.empty()) return std::max<std::size_t>(days_.size(), 1);
    return std::min(std::max(valuesInMemory_ / perDay, kMinimumBlockDays), days_.size());
  }

  // Block layout: day after day, each with every asset's items_.size() values, so
  // that a row reads one stretch of memory; each asset is read into a small
  // buffer first and spread over the days.
  void readBlock(std::size_t first, std::size_t count, BulkExportSummary& summary) {
    // With no items nothing is read; rows hold only the day number.
    if (items_.empty()) return;
    const std::size_t k = items_.size();
    const std::size_t perDay = assets_.size() * k;
    values_.resize(count * perDay);
    // present_ is zeroed for each block so that no day keeps an earlier block's presence; values_
    // is read only where present_ is set.
    present_.assign(count * assets_.size(), 0);
    // assetValues_ and assetPresent_ hold one asset's block and are reused for each asset in turn.
    assetValues_.resize(count * k);
    assetPresent_.resize(count);
    const std::span<const std::uint16_t> days(days_.data() + first, count);
    for (std::size_t a = 0; a < assets_.size(); ++a) {
      if (!assets_[a].hasFile) continue;
      std::string reason;
      if (!readAssetDays(assets_[a].path, days, items_, assetValues_, assetPresent_, reason)) {
        // Replaced or cut short since it was found: its further days stay empty.
        assets_[a].hasFile = false;
        summary.unreadableAssets.push_back({assets_[a].code, reason});
        continue;
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (!assetPresent_[i]) continue;
        present_[i * assets_.size() + a] = 1;
        // Day i of asset a starts at i * perDay + a * k: with 3 assets and 2 items, day 1 of asset
        // 2 starts at 6 + 4 = 10.
        std::copy_n(assetValues_.data() + i * k, k, values_.data() + i * perDay + a * k);
      }
    }
  }

  // `day` indexes days_; `inBlock` is the same day's index within the current block.
  void appendRow(std::string& line, std::size_t day, std::size_t inBlock) const {
    // A uint16_t has at most five digits, so eight bytes are enough.
    char number[8];
    const auto end = std::to_chars(number, number + sizeof number, days_[day]).ptr;
    line.append(number, end);
    const std::size_t k = items_.size();
    if (k == 0) return;
    const std::uint8_t* present = present_.data() + inBlock * assets_.size();
    const float* values = values_.data() + inBlock * assets_.size() * k;
    for (const std::size_t a : columnAssets_) {
      if (!present[a]) {
        // An asset absent that day gets k empty cells, keeping later columns aligned.
        line.append(k, '\t');
        continue;
      }
      for (std::size_t i = 0; i < k; ++i) {
        line += '\t';
        store::formatValueInto(line, values[a * k + i]);
      }
    }
  }

  std::string lpDirectory_;
  std::size_t valuesInMemory_;
  std::vector<ValueItem> items_;
  std::vector<std::uint16_t> days_;
  std::vector<Asset> assets_;
  std::vector<std::size_t> columnAssets_;  // one entry per listed code
  std::string header_;
  // The current block's values, laid out day by day and then by asset and item.
  std::vector<float> values_;
  // One flag for each day of the block and each asset.
  std::vector<std::uint8_t> present_;
  std::vector<float> assetValues_;
  std::vector<std::uint8_t> assetPresent_;
};

}  // namespace

// A code that does not fit stops everything before any byte is written; a failed write takes its
// reason from the output.
bool writeBulkTable(const BulkExportRequest& request, TableOutput& output, BulkExportSummary& summary,
                    std::string& error, const ExportProgress& progress) {
  Table table(request);
  if (!table.prepare(error)) {
    error = "Nada foi exportado: " + error + ".";
    return false;
  }
  if (table.write(output, summary, progress)) return true;
  error = output.errorText();
  return false;
}

// prepare runs before the file is opened, so a code that does not fit leaves the file alone.
bool exportBulkTable(const BulkExportRequest& request, const std::filesystem::path& file, BulkExportSummary& summary,
                     std::string& error, const ExportProgress& progress) {
  Table table(request);
  if (!table.prepare(error)) {
    error = "Nada foi gravado em " + file.string() + ": " + error + ".";
    return false;
  }
  platform::AtomicFileWriter writer(file);
  if (!writer.open()) {
    error = writer.errorText();
    return false;
  }
  // Passes the table's writes to the file writer.
  struct WriterOutput : TableOutput {
    explicit WriterOutput(platform::AtomicFileWriter& w) : writer(w) {}
    bool write(std::string_view bytes) override { return writer.write(bytes); }
    const std::string& errorText() const override { return writer.errorText(); }
    platform::AtomicFileWriter& writer;
  } output(writer);
  // commit runs only after every row was written; either failure takes its reason from the writer.
  if (!table.write(output, summary, progress) || !writer.commit()) {
    error = writer.errorText();
    return false;
  }
  return true;
}

}  // namespace lpbulk
