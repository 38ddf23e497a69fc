#include "apps/lpbulk/asset_code.h"

#include "platform/text_codec.h"
#include "store/short_text.h"

namespace lpbulk {
namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }

}  // namespace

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

std::optional<std::vector<std::string>> assetListLines(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (!platform::isUtf8(bytes)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const auto end = bytes.find('\n', start);
    lines.emplace_back(bytes.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace lpbulk
