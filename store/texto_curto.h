#pragma once
// Texts of the series objects' short fields: cut by characters (never inside a
// UTF-8 sequence) and cased the way asset codes are (ASCII letters only).
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

std::string PrimeirosCaracteres(std::string_view texto, std::size_t maximo);
std::string MaiusculasAscii(std::string_view texto);
std::string MinusculasAscii(std::string_view texto);

}  // namespace store
