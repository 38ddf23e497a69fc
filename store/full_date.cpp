#include "store/full_date.h"

#include <chrono>
#include <limits>

namespace store {
namespace {

std::optional<int> digitos(std::string_view texto, std::size_t minimo, std::size_t maximo) {
  if (texto.size() < minimo || texto.size() > maximo) return std::nullopt;
  int valor = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

}  // namespace

std::optional<std::uint16_t> dayNumberOfDate(int dia, int mes, int ano) {
  using namespace std::chrono;
  // The calendar types keep only the low bits of what they are given: out-of-range
  // parts must not wrap into valid ones.
  if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || ano < 1899 || ano > 2079) return std::nullopt;
  const year_month_day data{year{ano}, month{static_cast<unsigned>(mes)}, day{static_cast<unsigned>(dia)}};
  if (!data.ok()) return std::nullopt;
  const auto numero = (sys_days{data} - sys_days{year{1899} / December / 30}).count();
  if (numero < 1 || numero > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return static_cast<std::uint16_t>(numero);
}

std::optional<FullDate> parseFullDate(std::string_view texto) {
  const auto barra = texto.find('/');
  const auto outraBarra = barra == std::string_view::npos ? barra : texto.find('/', barra + 1);
  if (outraBarra == std::string_view::npos) return std::nullopt;
  const auto dia = digitos(texto.substr(0, barra), 1, 2);
  const auto mes = digitos(texto.substr(barra + 1, outraBarra - barra - 1), 1, 2);
  const auto ano = digitos(texto.substr(outraBarra + 1), 4, 4);
  if (!dia || !mes || !ano) return std::nullopt;
  const auto numero = dayNumberOfDate(*dia, *mes, *ano);
  if (!numero) return std::nullopt;
  return FullDate{*dia, *mes, *ano, *numero};
}

}  // namespace store
