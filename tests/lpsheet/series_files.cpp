#include "series_files.h"

#include <cstdio>
#include <sys/wait.h>

#include "platform/clock.h"
#include "store/calendar.h"

namespace lptest {

std::uint16_t jan2004(int day) { return store::CodificaData(static_cast<std::uint16_t>(day), 1, 2004); }

SeriesFiles::SeriesFiles() { setToday(8); }

SeriesFiles::~SeriesFiles() {
  platform::setClockSource({});
  store::AtualizaHoje();
}

void SeriesFiles::setToday(int dayOfJanuary2004) {
  platform::setClockSource([dayOfJanuary2004] {
    platform::LocalDateTime now;
    now.year = 2004;
    now.month = 1;
    now.day = dayOfJanuary2004;
    now.hour = 12;
    return now;
  });
  store::AtualizaHoje();
}

std::string SeriesFiles::lp(const std::string& name, const std::vector<store::TRegistroLP>& records) {
  return writeLp(dir / name, LpContent(records)).string();
}

std::pair<int, std::string> runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[4096];
  while (const auto n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::pair<int, std::string> readWorkbook(const std::filesystem::path& file) {
  const std::filesystem::path python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) return {77, python.string() + " is not installed"};
  return runCommand(python.string() + " '" XLS_READER_SCRIPT "' '" + file.string() + "' 2>&1");
}

}  // namespace lptest
