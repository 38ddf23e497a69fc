#pragma once
// The bulk export: the chosen values of a list of assets on every business day of
// a range, as one tab-separated Windows-1252 table with CR LF line ends. The
// window and the command line both call it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/lpbulk/table_output.h"
#include "apps/lpbulk/value_item.h"

namespace lpbulk {

struct BulkExportRequest {
  std::string lpDirectory;  // bare codes complete against it
  std::uint16_t firstDay = 0;
  std::uint16_t lastDay = 0;            // before firstDay: the range is firstDay alone (the window's rule)
  std::vector<std::string> assetLines;  // as typed; see assetCodes()
  std::vector<ValueItem> items;         // any order: columns follow the item order
  // Decoded values held at once: the days are read in blocks this bounds.
  std::size_t valuesInMemory = std::size_t{1} << 21;
};

// A code whose LP file is there but could not be read, and why (naming the file).
struct UnreadableAsset {
  std::string code;
  std::string reason;
};

struct BulkExportSummary {
  std::int64_t dataRows = 0;
  std::vector<std::string> assetsWithoutFile;     // codes without an LP file, once each
  std::vector<UnreadableAsset> unreadableAssets;  // their columns are empty too, once each
};

// Rows written so far and the rows of the whole table.
using ExportProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Streams the table to `output`. False with the reason in `error`: a code that
// Windows-1252 cannot hold (then nothing was written) or a failed write.
bool writeBulkTable(const BulkExportRequest& request, TableOutput& output, BulkExportSummary& summary,
                    std::string& error, const ExportProgress& progress = {});

// Replaces `file` with the table; on failure the old file is left as it was.
bool exportBulkTable(const BulkExportRequest& request, const std::filesystem::path& file, BulkExportSummary& summary,
                     std::string& error, const ExportProgress& progress = {});

}  // namespace lpbulk
