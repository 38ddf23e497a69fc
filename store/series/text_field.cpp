#include "store/series/text_field.h"

#include <cstring>

#include "platform/text_codec.h"
#include "store/store_error.h"

namespace store {

void encodeTextField(std::string_view texto, int largura, unsigned char* destino, std::string_view campo) {
  std::string caractere;
  const auto bytes = platform::utf8ToCp1252(texto, &caractere);
  if (!bytes)
    throw EStoreError("O campo " + std::string(campo) + " (\"" + std::string(texto) + "\") tem o caractere \"" +
                      caractere + "\", que não pode ser gravado");
  if (bytes->size() > static_cast<std::size_t>(largura))
    throw EStoreError("O campo " + std::string(campo) + " (\"" + std::string(texto) + "\") passa de " +
                      std::to_string(largura) + " caracteres e não pode ser gravado");
  std::memset(destino, 0, static_cast<std::size_t>(largura) + 1);
  destino[0] = static_cast<unsigned char>(bytes->size());
  std::memcpy(destino + 1, bytes->data(), bytes->size());
}

std::string decodeTextField(const unsigned char* origem, int largura, std::string_view campo) {
  const int tamanho = origem[0];
  if (tamanho > largura)
    throw EStoreError("Campo " + std::string(campo) + " inválido: tamanho " + std::to_string(tamanho) + " acima de " +
                      std::to_string(largura));
  return platform::cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(origem + 1), static_cast<std::size_t>(tamanho)));
}

}  // namespace store
