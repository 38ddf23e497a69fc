// Feeds arbitrary bytes as "VORAlias.DAT": every record's texts stay within
// their fields, and a record found by its code has that code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/assets/alias_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using terminal::AliasRecord;
  terminal::AliasFile file;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file.setBytes(bytes);
  if (file.count() != size / AliasRecord::kSize) std::abort();
  for (std::size_t i = 0; i < file.count(); ++i) {
    const AliasRecord r(data + i * AliasRecord::kSize);
    for (auto [offset, width] :
         {std::pair{AliasRecord::kCodigo, 16}, {AliasRecord::kTibLinkB, 31}, {AliasRecord::kKapitiReu, 21}})
      if (r.text(offset, width).size() >= static_cast<std::size_t>(width)) std::abort();
    AliasRecord found;
    if (file.find(r.codigo(), found) && found.codigo() != r.codigo()) std::abort();
  }
  return 0;
}
