// Arbitrary bytes as an event list file: it reads as price factors on real
// days, or is refused naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<store::editor::ListedEvent> events;
  std::string error;
  if (!store::editor::parseEventList(text, events, error)) {
    if (error.rfind("Erro em linha de evento ", 0) != 0) std::abort();
    return 0;
  }
  for (const auto& e : events)
    if (e.day == 0 || !std::isfinite(e.factor) || e.factor <= store::editor::kSmallestFactor) std::abort();
  return 0;
}
