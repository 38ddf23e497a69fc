#include "store/short_text.h"

namespace store {

std::string firstCharacters(std::string_view texto, std::size_t maximo) {
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const bool inicioDeCaractere = (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
    if (inicioDeCaractere && ++caracteres > maximo) return std::string(texto.substr(0, i));
  }
  return std::string(texto);
}

std::string toUpperAscii(std::string_view texto) {
  std::string saida(texto);
  for (char& c : saida)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return saida;
}

std::string toLowerAscii(std::string_view texto) {
  std::string saida(texto);
  for (char& c : saida)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return saida;
}

}  // namespace store
