#pragma once
// Numbers in the text packets of the quote feeds: fields end at a zero byte, a
// tab, a line feed or a carriage return; of each field only the sign, point,
// digit and exponent characters count.
#include <optional>
#include <string_view>
#include <vector>

namespace terminal {

// Up to `maximum` fields of the text.
std::vector<std::string_view> packetFields(std::string_view text, std::size_t maximum);
// The first 30 characters of the field, kept to "+", "-", ".", digits and "E",
// read as a number; nothing when they do not read.
std::optional<double> fieldNumber(std::string_view field);

}  // namespace terminal
