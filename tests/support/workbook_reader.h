#pragma once
#include <filesystem>
#include <string>
#include <utility>

namespace lptest {

// The cells of a workbook as the independent reader (tests/xls/read_workbook.py)
// prints them, or status 77 and a skip reason when Python or its reader library
// is missing.
std::pair<int, std::string> readWorkbook(const std::filesystem::path& file);
// The same for an Office Open XML workbook (tests/xls/read_xlsx.py), each cell
// with its number format after its value.
std::pair<int, std::string> readXlsx(const std::filesystem::path& file);

}  // namespace lptest
