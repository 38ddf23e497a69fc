#pragma once
// lptool indicator: an indicator, or the indicator asset, over a whole LP file,
// one line of outputs per valid day.
#include <string>
#include <vector>

namespace lptool {

// `arguments` starts with the program's name and "indicator". Exit status:
// 0 done, 1 failed, 2 bad arguments or parameters creation refuses.
int runIndicatorCommand(const std::vector<std::string>& arguments);

}  // namespace lptool
