// Reads arbitrary bytes as lpbulk's --assets-file. Accepted bytes are UTF-8 and
// their lines joined again give the text back (less a leading byte order mark);
// every code taken from them is already in its final form and free of blanks
// and control characters at either end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/lpbulk/asset_code.h"
#include "fuzz/fuzz_check.h"

using fuzzing::check;

namespace {

bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = lpbulk::assetListLines(bytes);
  if (!lines) return 0;

  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
  std::string joined;
  for (std::size_t i = 0; i < lines->size(); ++i) joined += (i ? "\n" : "") + (*lines)[i];
  check(joined == bytes);

  const auto codes = lpbulk::assetCodes(*lines);
  check(codes.size() <= lines->size());
  for (const std::string& code : codes) {
    check(!code.empty() && !blankOrControl(code.front()) && !blankOrControl(code.back()));
    check(code.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);
    check(lpbulk::assetCode(code) == code);
  }
  return 0;
}
