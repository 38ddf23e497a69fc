#include "apps/lpbulk/asset_code.h"

#include "store/short_text.h"

namespace lpbulk {
namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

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

}  // namespace lpbulk
