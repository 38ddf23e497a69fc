#pragma once
// Letter-case folding for names that the original platform compared without
// regard to case: registry keys and values, profile sections and keys, file names.
#include <string>
#include <string_view>

namespace platform {

// Lower-cases ASCII letters and the Latin-1 capitals of UTF-8 text (À to Þ);
// every other byte is kept.
std::string foldCase(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
