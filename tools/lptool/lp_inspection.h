#pragma once
// What lptool tells about one LP file or a folder of them.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lptool {

// Header, record count, bytes past the last whole record, first and last day,
// adjustment flags, and the events with what their kind letters mean.
bool printInfo(const std::filesystem::path& file, std::ostream& out, std::string& error);
// One tab-separated line per record: date, day number, Abertura, Maximo, Minimo,
// Fechamento, Medio, Volume, NumNeg; `withHeader` puts a line naming them first.
bool printDump(const std::filesystem::path& file, bool withHeader, std::ostream& out, std::string& error);
// The problems found (empty when the file is sound), the events overflow file
// beside it included; false when it cannot be read.
bool checkFile(const std::filesystem::path& file, std::vector<std::string>& problems, std::string& error);
// One line per LP file of the folder.
bool printSummary(const std::filesystem::path& directory, std::ostream& out, std::string& error);

}  // namespace lptool
