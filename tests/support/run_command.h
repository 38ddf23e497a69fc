#pragma once
#include <string>
#include <utility>

namespace lptest {

// Runs a command through the shell; its exit status (-1 when it did not exit
// normally) and its standard output.
std::pair<int, std::string> runCommand(const std::string& command);

}  // namespace lptest
