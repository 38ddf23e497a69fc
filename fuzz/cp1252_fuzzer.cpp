// Windows-1252 both ways: any bytes decode to UTF-8 that encodes back to the same
// bytes; any text the encoder takes decodes back to itself, and the encoder and
// fitsCp1252 agree on what fits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/text_codec.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = platform::cp1252ToUtf8(bytes);
  const auto back = platform::utf8ToCp1252(utf8);
  check(back && *back == bytes);
  check(platform::fitsCp1252(utf8));

  std::string offending;
  const auto encoded = platform::utf8ToCp1252(bytes, &offending);
  check(encoded.has_value() == platform::fitsCp1252(bytes));
  if (encoded) {
    check(encoded->size() <= bytes.size());
    check(platform::cp1252ToUtf8(*encoded) == bytes);
  } else {
    check(!offending.empty() && offending.size() <= 4);
  }
  return 0;
}
