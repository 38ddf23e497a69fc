#pragma once
// Day numbers as the series' texts and messages show them: "dd/mm/yyyy".
#include <cstdint>
#include <string>

namespace store {

std::string dayNumberText(std::uint16_t day);
// Zero-padded to two digits ("07").
std::string twoDigits(int value);

}  // namespace store
