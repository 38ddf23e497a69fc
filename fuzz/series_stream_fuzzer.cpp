// Feeds arbitrary bytes to creating a price series from a stream (its 16-byte
// name, then its 173-byte parameters). A series that was created must store
// itself and come back the same: storing what was read, reading it again and
// storing that gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/series/serie_lp.h"
#include "store/store_error.h"

namespace {

std::string stored(const store::TSerieLP& series) {
  store::MemoryStream stream;
  series.Store(stream);
  return stream.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  store::MemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const store::TSerieLP series(input);
    if (series.NumItens() != 0 || series.Referencias() != 0) std::abort();
    const std::string first = stored(series);
    store::MemoryStream copy(first);
    const store::TSerieLP reread(copy);
    if (reread.parameters() != series.parameters() || reread.Nome() != series.Nome()) std::abort();
    if (stored(reread) != first) std::abort();
  } catch (const store::EStoreError&) {
    // Short streams and over-long fields are refused with a message.
  }
  store::IMsgQueue().clear();
  return 0;
}
