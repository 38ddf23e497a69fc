// Arbitrary bytes into the report file reader: it must refuse them with its own
// error or give a report that saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/assetreport/rae_file.h"

namespace {

void check(std::string_view bytes) {
  assetreport::TAssetReportDB report;
  try {
    report = assetreport::decodeReport(bytes, "fuzz.RAE");
  } catch (const assetreport::EReportError&) {
    return;
  }
  const std::string saved = assetreport::encodeReport(report);
  if (!(assetreport::decodeReport(saved, "fuzz.RAE") == report)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  // Behind a signature too, so that most inputs reach the items.
  check(std::string("Tv\0\0", 4) + std::string(bytes));
  return 0;
}
