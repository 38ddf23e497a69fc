/*
 * Turns asset-list lines and LP file names into asset codes. A code is the text trimmed of blanks
 * and control bytes, with ASCII letters upper-cased. Lists keep their order and repeats, while the
 * codes from a folder are sorted with repeats removed. assetListLines splits a list file's bytes
 * into lines only when the bytes are UTF-8.
 */
#include "apps/lpbulk/asset_code.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/text_codec.h"
#include "store/short_text.h"

namespace lpbulk {
namespace {

// Bytes up to 0x20 and DEL are blank; the bytes of UTF-8 characters above ASCII, all 0x80 or more,
// are not.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }

}  // namespace

// For example "  petr4\r" gives "PETR4"; trimming the carriage return also handles CRLF files
// split at "\n".
std::string assetCode(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return store::toUpperAscii(line);
}

std::vector<std::string> assetCodes(const std::vector<std::string>& lines) {
  std::vector<std::string> codes;
  for (const auto& line : lines)
    if (auto code = assetCode(line); !code.empty()) codes.push_back(std::move(code));
  return codes;
}

std::vector<std::string> assetCodesInDirectory(const std::filesystem::path& folder) {
  std::vector<std::string> codes;
  std::error_code error;
  // A failed open or step sets `error` and ends the loop; the codes found up to then are still
  // sorted and returned.
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::path& file = it->path();
    // A failed is_directory check sets `error`, so the loop ends after this entry.
    if (!platform::equalsIgnoreCase(file.extension().string(), ".lp") || it->is_directory(error)) continue;
    if (auto code = assetCode(file.stem().string()); !code.empty()) codes.push_back(std::move(code));
  }
  // Names that differ only in letter case, such as "a.lp" and "A.LP", give one code "A".
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

std::optional<std::vector<std::string>> assetListLines(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  // The whole content must be UTF-8, not only some of its lines.
  if (!platform::isUtf8(bytes)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const auto end = bytes.find('\n', start);
    // The piece after the last "\n" is kept even when empty: "a\nb\n" gives "a", "b", "". At the
    // end `end - start` is huge, and substr clamps it to the rest.
    lines.emplace_back(bytes.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace lpbulk
