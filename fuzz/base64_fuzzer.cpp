// Decodes arbitrary text as Base64: never more than three bytes per group, and
// any bytes survive an encoding and a decoding unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = net::Base64Decode(text);
  if (decoded.size() > (size + 3) / 4 * 3) std::abort();
  if (net::Base64Decode(net::Base64Encode(text)) != text) std::abort();
  return 0;
}
