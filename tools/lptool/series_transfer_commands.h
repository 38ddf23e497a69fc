#pragma once
// lptool's export and import: the editor's own commands, run from a shell.
#include <ostream>
#include <string>

namespace lptool {

// A SAIDA ending in ".xls" gets the workbook, any other the text and its events file.
bool exportSeriesFile(const std::string& lpFile, const std::string& output, bool nominal, std::string& error);
// Builds the LP file from the text and its events file; prints what was imported.
bool importSeriesFile(const std::string& textFile, const std::string& lpFile, std::ostream& out, std::string& error);

}  // namespace lptool
