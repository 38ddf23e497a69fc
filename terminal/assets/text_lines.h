#pragma once
// The lines of the terminal's small text files, numbered from 1, without their
// line ends ("\n" or "\r\n").
#include <string_view>

namespace terminal {

// Calls `visit(number, line)` for each line; stops when it answers false.
// Whether every line was visited.
template <typename Visit>
bool forEachLine(std::string_view text, Visit visit) {
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(number, line)) return false;
  }
  return true;
}

}  // namespace terminal
