// Arbitrary bytes into the multichart list reader of both builds: it must refuse
// them with its own errors or decode a list that encodes back to the same list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/multiserie/multichart_list_file.h"
#include "store/store_error.h"

namespace {

// A bare name or a Windows path becomes "/" and its file name, which is stored
// as that name again, so every decoded list fits the record again.
constexpr std::string_view kLpDirectory = "/";

void check(std::string_view bytes, multiserie::ProgramBuild build) {
  multiserie::MultichartList list;
  try {
    list = multiserie::decodeMultichartList(bytes, build, kLpDirectory, "fuzz.MCH");
  } catch (const store::EStoreError&) {
    return;
  }
  const auto again = multiserie::decodeMultichartList(multiserie::encodeMultichartList(list, build, kLpDirectory),
                                                      build, kLpDirectory, "fuzz.MCH");
  if (!(again == list)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Padded too, so that short inputs reach the fields instead of stopping at the size check.
  std::string padded(bytes);
  padded.resize(std::max(size, multiserie::kLpsheetRecordSize), '\0');
  for (const std::string_view input : {bytes, std::string_view(padded)}) {
    check(input, multiserie::ProgramBuild::Lpsheet);
    check(input, multiserie::ProgramBuild::Lpcharts);
  }
  return 0;
}
