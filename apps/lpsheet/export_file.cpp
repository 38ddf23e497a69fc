#include "apps/lpsheet/export_file.h"

#include <string>

#include "apps/lpsheet/export_error.h"
#include "platform/file.h"

namespace lpsheet {

void WriteExportFile(const std::filesystem::path& file, std::string_view bytes) {
  std::string reason;  // names the file
  if (!platform::writeFileAtomically(file, bytes, reason)) throw ESheetExportError(reason);
}

}  // namespace lpsheet
