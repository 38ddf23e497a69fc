#include "store/day_number_text.h"

#include "store/calendar.h"

namespace store {

std::string twoDigits(int valor) {
  const std::string texto = std::to_string(valor);
  return texto.size() < 2 ? "0" + texto : texto;
}

std::string dayNumberText(std::uint16_t dia) {
  std::uint16_t d, m, a;
  DecodificaData(dia, d, m, a);
  return twoDigits(d) + "/" + twoDigits(m) + "/" + std::to_string(a);
}

}  // namespace store
