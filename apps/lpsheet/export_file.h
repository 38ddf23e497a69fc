#pragma once
// Writes an export's file, replacing the old one only on success.
#include <filesystem>
#include <string_view>

#include "platform/file.h"

namespace lpsheet {

// An export's file written piece by piece, so that a long export never holds its
// whole text. The old file stays until commit(); destroying the writer before
// then leaves it as it was. Every failure raises ESheetExportError naming the file.
class ExportFileWriter {
 public:
  explicit ExportFileWriter(std::filesystem::path file);
  void write(std::string_view bytes);
  void commit();

 private:
  platform::AtomicFileWriter writer_;
};

}  // namespace lpsheet
