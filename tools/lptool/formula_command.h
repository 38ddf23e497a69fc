#pragma once
// lptool formula: compiles and evaluates one formula over given quotes.
#include <string>
#include <vector>

namespace lptool {

// `arguments` starts with the program's name and "formula". Exit status:
// 0 the value printed, 1 the formula did not compile or evaluate, 2 bad arguments.
int runFormulaCommand(const std::vector<std::string>& arguments);

}  // namespace lptool
