/*
 * Cuts texts by UTF-8 characters and changes the case of ASCII letters only, leaving every other
 * byte as it is.
 */
#include "store/short_text.h"

namespace store {

std::string firstCharacters(std::string_view text, std::size_t maximum) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are 10xxxxxx and every other byte starts a character, so "é" (two bytes)
    // counts once.
    const bool isCharacterStart = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (isCharacterStart && ++characters > maximum) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string toUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace store
