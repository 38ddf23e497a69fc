#pragma once
// The bundled sample: a set of LP files written from a fixed seed, so every
// machine gets the same histories up to the last business day before today.
#include <filesystem>
#include <string>

namespace lptool {

// Writes the sample LP files and a FERIADOS.DAT into `directory` (created when
// missing); false with the reason in `error`.
bool writeSampleData(const std::filesystem::path& directory, std::string& error);

}  // namespace lptool
