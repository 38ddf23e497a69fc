#include "tests/support/workbook_reader.h"

#include "tests/support/run_command.h"

namespace lptest {

std::pair<int, std::string> readWorkbook(const std::filesystem::path& file) {
  const std::filesystem::path python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) return {77, python.string() + " is not installed"};
  return runCommand(python.string() + " '" XLS_READER_SCRIPT "' '" + file.string() + "' 2>&1");
}

}  // namespace lptest
