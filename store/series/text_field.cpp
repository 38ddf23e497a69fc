/*
 * Converts text between UTF-8 in memory and stored fields made of a length byte followed by
 * Windows-1252 bytes. Encoding refuses to cut or replace characters, and decoding refuses a length
 * byte above the field's width.
 */
#include "store/series/text_field.h"

#include <cstring>

#include "platform/text_codec.h"
#include "store/store_error.h"

namespace store {

void encodeTextField(std::string_view text, int width, unsigned char* target, std::string_view field) {
  std::string character;
  // When conversion fails, character receives the text that cannot be encoded, for the message.
  const auto bytes = platform::utf8ToCp1252(text, &character);
  if (!bytes)
    throw EStoreError("O campo " + std::string(field) + " (\"" + std::string(text) + "\") tem o caractere \"" +
                      character + "\", que não pode ser gravado");
  if (bytes->size() > static_cast<std::size_t>(width))
    throw EStoreError("O campo " + std::string(field) + " (\"" + std::string(text) + "\") passa de " +
                      std::to_string(width) + " caracteres e não pode ser gravado");
  // The target must hold width+1 bytes, the length byte plus the text; clearing them all leaves
  // the unused tail zero.
  std::memset(target, 0, static_cast<std::size_t>(width) + 1);
  target[0] = static_cast<unsigned char>(bytes->size());
  std::memcpy(target + 1, bytes->data(), bytes->size());
}

std::string decodeTextField(const unsigned char* source, int width, std::string_view field) {
  // The length byte is read as unsigned, 0 to 255.
  const int length = source[0];
  if (length > width)
    throw EStoreError("Campo " + std::string(field) + " inválido: tamanho " + std::to_string(length) + " acima de " +
                      std::to_string(width));
  return platform::cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(source + 1), static_cast<std::size_t>(length)));
}

}  // namespace store
