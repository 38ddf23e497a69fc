// Arbitrary bytes as the editor's import text and its events file: every line
// either reads as a record that an LP file can hold or is skipped, and the
// events file reads as a valid list or is refused with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/events.h"
#include "editor/price_text.h"
#include "editor/series_transfer.h"
#include "store/short_real.h"

namespace {

void checkReal(float value) {
  if (!std::isfinite(value) || std::fabs(value) > store::editor::kLargestShortReal) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    if (const auto r = store::editor::parseImportLine(rest.substr(0, end))) {
      if (r->Data == 0) std::abort();
      for (const float v : {r->Fechamento, r->Maximo, r->Minimo, r->Abertura, r->Medio, r->Volume}) checkReal(v);
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::vector<store::TEvento> events;
  std::string error;
  if (store::editor::parseEventsFile(text, "fuzz.prt", events, error)) {
    if (events.size() > static_cast<std::size_t>(store::kMaxEvents)) std::abort();
    for (const auto& e : events) {
      const double factor = store::shortRealToFactor(e.Fator);
      if (e.Data == 0 || !(factor > 0) || store::editor::eventKindIndex(static_cast<char>(e.Tipo)) < 0) std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
