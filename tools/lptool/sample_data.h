#pragma once
// The bundled sample: a set of LP files written from a fixed seed, so every
// machine gets the same histories up to the last business day before today.
#include <filesystem>
#include <string>

namespace lptool {

// Writes the sample LP files (with their events overflow files), a
// FERIADOS.DAT and the terminal's quote tables into `directory` (created when missing), each file replaced whole.
// Files of those names already there are replaced only with `replace`; false
// with the reason in `error`.
bool writeSampleData(const std::filesystem::path& directory, bool replace, std::string& error);

}  // namespace lptool
