#pragma once
// The quote commands of lptool: a simulator of the vendors' quote servers on
// the local sockets, and the least terminal host, which subscribes and prints.
#include <string>
#include <vector>

namespace lptool {

bool isQuoteCommand(const std::string& command);
// `arguments` starts with the program's name, then the command and its
// arguments. Exit status: 0 done, 1 failed, 2 bad arguments.
int runQuoteCommand(const std::vector<std::string>& arguments);

}  // namespace lptool
