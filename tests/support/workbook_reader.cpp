/*
 * Runs a Python reader script on a workbook and returns its exit status with its combined output,
 * or 77 and a reason when the interpreter is absent.
 */
#include "tests/support/workbook_reader.h"

#include "tests/support/run_command.h"

namespace lptest {

namespace {

std::pair<int, std::string> runReader(const char* script, const std::filesystem::path& file) {
  const std::filesystem::path python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) return {77, python.string() + " is not installed"};
  // 2>&1 puts the script's errors in the returned text; both paths are quoted for the shell.
  return runCommand(python.string() + " '" + script + "' '" + file.string() + "' 2>&1");
}

}  // namespace

std::pair<int, std::string> readWorkbook(const std::filesystem::path& file) {
  return runReader(XLS_READER_SCRIPT, file);
}

std::pair<int, std::string> readXlsx(const std::filesystem::path& file) { return runReader(XLSX_READER_SCRIPT, file); }

}  // namespace lptest
