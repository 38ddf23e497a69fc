#include "export_file.h"

#include <string>

#include "platform/file.h"
#include "sheet_export_error.h"

namespace lpsheet {

void WriteExportFile(const std::filesystem::path& file, std::string_view bytes) {
  std::string reason;
  if (platform::writeFileAtomically(file, bytes, &reason)) return;
  if (reason.find(file.string()) != std::string::npos) throw ESheetExportError(reason);
  throw ESheetExportError("Erro na gravação de " + file.string() + ": " + reason);
}

}  // namespace lpsheet
