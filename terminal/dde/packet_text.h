#pragma once
// Numbers in the text packets of the quote feeds: fields end at a zero byte, a
// tab, a line feed or a carriage return; of each field only the sign, point,
// digit and exponent characters count.
#include <optional>
#include <string_view>
#include <vector>

namespace terminal {

// Calls `visit` with each of up to `maximum` fields of the text, in order.
template <typename Visit>
void forEachPacketField(std::string_view text, std::size_t maximum, Visit visit) {
  const auto endsField = [](char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t start = 0;
  for (std::size_t n = 0; n < maximum; ++n) {
    std::size_t end = start;
    while (end < text.size() && !endsField(text[end])) ++end;
    visit(text.substr(start, end - start));
    if (end >= text.size() || text[end] == '\0') return;
    start = end + 1;
  }
}
// Up to `maximum` fields of the text.
std::vector<std::string_view> packetFields(std::string_view text, std::size_t maximum);
// The first 30 characters of the field, kept to "+", "-", ".", digits and "E",
// read as a number; nothing when they do not read.
std::optional<double> fieldNumber(std::string_view field);

}  // namespace terminal
