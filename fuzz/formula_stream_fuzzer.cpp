// Feeds arbitrary bytes to creating a formula, then a named formula object,
// from a stream. What was read stores the same text back: storing it, reading
// that again and storing gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/formulas/formula.h"
#include "terminal/formulas/w_formula.h"

namespace {

template <typename T>
std::string stored(const T& object) {
  store::MemoryStream stream;
  object.Store(stream);
  return stream.bytes();
}

template <typename T>
void roundTrip(const std::string& bytes) {
  store::MemoryStream input(bytes);
  try {
    const T first(input, nullptr);
    const std::string once = stored(first);
    store::MemoryStream again(once);
    const T second(again, nullptr);
    if (stored(second) != once) std::abort();
  } catch (const store::EStoreError&) {
    // Short streams and lengths above 100 are refused with a message.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  roundTrip<terminal::TFormula>(bytes);
  roundTrip<terminal::TWFormula>(bytes);
  store::IMsgQueue().clear();
  return 0;
}
