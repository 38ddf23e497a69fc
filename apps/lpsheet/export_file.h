#pragma once
// Writes an export's text file whole, replacing the old one only on success.
#include <filesystem>
#include <string_view>

namespace lpsheet {

// Raises ESheetExportError naming the file and the reason when it cannot be written.
void WriteExportFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace lpsheet
