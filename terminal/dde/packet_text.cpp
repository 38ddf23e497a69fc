/*
 * Splits packet text into fields and reads a field as a number after dropping every character
 * other than digits, signs, the point and E.
 */
#include "terminal/dde/packet_text.h"

#include <algorithm>

#include "platform/number_text.h"

namespace terminal {
namespace {

bool kept(char c) { return c == '+' || c == '-' || c == '.' || c == 'E' || (c >= '0' && c <= '9'); }

}  // namespace

std::vector<std::string_view> packetFields(std::string_view text, std::size_t maximum) {
  std::vector<std::string_view> fields;
  forEachPacketField(text, maximum, [&](std::string_view f) { fields.push_back(f); });
  return fields;
}

std::optional<double> fieldNumber(std::string_view field) {
  field = field.substr(0, 30);
  // Most fields hold nothing else: read them where they are.
  if (std::all_of(field.begin(), field.end(), kept)) return platform::parseDouble(field);
  // Thirty bytes are enough, because the field was cut to 30 characters above and n never passes
  // the buffer.
  char buffer[30];
  std::size_t n = 0;
  for (char c : field)
    if (kept(c)) buffer[n++] = c;
  return platform::parseDouble(std::string_view(buffer, n));
}

}  // namespace terminal
