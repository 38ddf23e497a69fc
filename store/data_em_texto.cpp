/*
 * Writes a day number as "dd/mm/yyyy", with day and month padded to two digits by DoisDigitos and
 * the year unpadded, as DecodificaData gives it.
 */
#include "store/data_em_texto.h"

#include "store/calendar.h"

namespace store {

std::string DoisDigitos(int valor) {
  const std::string texto = std::to_string(valor);
  return texto.size() < 2 ? "0" + texto : texto;
}

std::string DataEmTexto(std::uint16_t dia) {
  std::uint16_t d, m, a;
  DecodificaData(dia, d, m, a);
  return DoisDigitos(d) + "/" + DoisDigitos(m) + "/" + std::to_string(a);
}

}  // namespace store
