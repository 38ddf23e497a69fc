#pragma once
// The report file (".RAE"): a signature, the item count and each item's
// properties by name with typed values, as the original program streams them.
// Files written here read back in the original program and the other way round.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/assetreport/asset_report_db.h"

namespace assetreport {

// A report file that cannot be read or written; the text names the file.
class EReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kSignatureError = "Erro em arquivo de report de ativos VOR";

// A string value's tag and bytes: ASCII as bytes (short or long), else UTF-8
// when it is shorter than UTF-16, else UTF-16.
std::string encodeRaeString(std::string_view utf8);
std::string encodeReport(const TAssetReportDB& report);

// The whole file's bytes as a new document; `source` names the file in errors.
// Raises EReportError. Bytes after the last item are ignored.
TAssetReportDB decodeReport(std::string_view bytes, std::string_view source);

// Reads the whole file into a new document and only then replaces `report`, so
// a file that fails to read leaves the open report as it was.
void loadReport(const std::filesystem::path& file, TAssetReportDB& report);
// Replaces the file atomically: a failure keeps the old file.
void saveReport(const std::filesystem::path& file, const TAssetReportDB& report);

// The report's name, as its PDF's title and proposed file name: the report
// file's name without the extension, "Relatório" for a report never saved.
std::string reportName(const std::filesystem::path& file);

}  // namespace assetreport
