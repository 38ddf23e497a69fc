#pragma once
// Fixed-width text fields of stored objects: a length byte followed by `width`
// bytes of Windows-1252 (unused bytes zero). Texts are UTF-8 in memory.
#include <string>
#include <string_view>

namespace store {

// Raises EStoreError, naming the field and the text, when the text does not fit
// the width or has a character without a Windows-1252 byte: a stored text is
// never cut.
void encodeTextField(std::string_view text, int width, unsigned char* target, std::string_view field);
// Raises EStoreError when the length byte is above the width.
std::string decodeTextField(const unsigned char* source, int width, std::string_view field);

}  // namespace store
