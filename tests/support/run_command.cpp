/*
 * Runs a shell command through popen and reads all of its standard output until end of file.
 * Returns the exit status, or -1 when the command did not exit normally, together with the output.
 */
#include "tests/support/run_command.h"

#include <sys/wait.h>
#include <cstdio>

namespace lptest {

std::pair<int, std::string> runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[4096];
  while (const auto n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace lptest
