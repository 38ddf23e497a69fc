// Feeds arbitrary bytes to creating an asset of any registered class from a
// stream. An asset that was created stores itself, and what it stored reads
// back and stores the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/host/terminal_host.h"
#include "tests/support/fake_dde_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    terminal::TerminalHost host("", std::make_unique<terminal::FakeDdeTransport>());
    store::MemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
    try {
      const auto asset = host.readAsset(input);
      store::MemoryStream first;
      host.writeAsset(first, *asset);
      store::MemoryStream copy(first.bytes());
      const auto again = host.readAsset(copy);
      store::MemoryStream second;
      host.writeAsset(second, *again);
      if (second.bytes() != first.bytes()) std::abort();
    } catch (const store::EStoreError&) {
      // Short streams, unknown classes and fields beyond their widths are refused.
    }
  }
  store::IMsgQueue().clear();
  return 0;
}
