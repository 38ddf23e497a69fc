/*
 * Wraps platform::AtomicFileWriter so that a failure to open (in the constructor), write or commit
 * becomes an ESheetExportError carrying the writer's error text.
 */
#include "apps/lpsheet/export_file.h"

#include <string>
#include <utility>

#include "apps/lpsheet/export_error.h"

namespace lpsheet {

ExportFileWriter::ExportFileWriter(std::filesystem::path file) : writer_(std::move(file)) {
  if (!writer_.open()) throw ESheetExportError(writer_.errorText());
}

void ExportFileWriter::write(std::string_view bytes) {
  if (!writer_.write(bytes)) throw ESheetExportError(writer_.errorText());
}

void ExportFileWriter::commit() {
  if (!writer_.commit()) throw ESheetExportError(writer_.errorText());
}

}  // namespace lpsheet
