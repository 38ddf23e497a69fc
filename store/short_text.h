#pragma once
// Texts of the series objects' short fields: cut by characters (never inside a
// UTF-8 sequence) and cased the way asset codes are (ASCII letters only).
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

std::string firstCharacters(std::string_view text, std::size_t maximum);
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);

}  // namespace store
