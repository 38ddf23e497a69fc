/*
 * Splits a quote-feed text packet into fields and reads one field as a number. packetFields cuts
 * at tab, line feed or carriage return and stops at a zero byte or the text's end. fieldNumber
 * filters a field before handing it to platform::parseDouble.
 */
#include "terminal/packet_text.h"

#include <string>

#include "platform/number_text.h"

namespace terminal {
namespace {

bool endsField(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string_view> packetFields(std::string_view text, std::size_t maximum) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Testing start <= size lets an empty text, or a text ending in a separator, still yield a final
  // empty field: "a\t" gives "a" and "".
  while (fields.size() < maximum && start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !endsField(text[end])) ++end;
    fields.push_back(text.substr(start, end - start));
    // A zero byte ends the packet, so nothing after it is split.
    if (end >= text.size() || text[end] == '\0') break;
    start = end + 1;
  }
  return fields;
}

std::optional<double> fieldNumber(std::string_view field) {
  std::string kept;
  for (char c : field.substr(0, 30))
    if (c == '+' || c == '-' || c == '.' || c == 'E' || (c >= '0' && c <= '9')) kept += c;
  return platform::parseDouble(kept);
}

}  // namespace terminal
