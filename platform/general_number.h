#pragma once
// Numbers in the general format with up to 15 significant digits and "." as
// decimal point ("25.5", "0.1", "1e+20"): how lists and logs write factors and
// amounts.
#include <string>

namespace platform {

std::string formatGeneral15(double value);

}  // namespace platform
