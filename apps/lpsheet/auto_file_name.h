#pragma once
// The name an automatic export writes: today's date "DD-MM-YY", ".", the
// extension; a bare name, so the file lands in the current directory.
#include <string>
#include <string_view>

namespace lpsheet {

std::string AutoFileName(std::string_view extension);

}  // namespace lpsheet
