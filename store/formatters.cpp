#include "store/formatters.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/number_text.h"

namespace store {
namespace {

std::optional<NumberSeparators>& separadoresDefinidos() {
  static std::optional<NumberSeparators> separadores;
  return separadores;
}

// formatFixed writes "."; texts for the user carry the program's separator.
std::string comVirgulaDoPrograma(std::string texto) {
  std::replace(texto.begin(), texto.end(), '.', programSeparators().decimal);
  return texto;
}

}  // namespace

NumberSeparators programSeparators() {
  auto& definidos = separadoresDefinidos();
  if (!definidos) {
    // Read once: the formatters run per cell of large exports.
    const auto usuario = platform::userSeparators();
    definidos = NumberSeparators{usuario.decimal, usuario.thousands};
  }
  return *definidos;
}

void setSeparators(char decimal, char milhar) { separadoresDefinidos() = NumberSeparators{decimal, milhar}; }

void useUserSeparators() { separadoresDefinidos().reset(); }

void formatValueInto(std::string& texto, double valor) {
  const double m = std::fabs(valor);
  if (valor == 0) return platform::appendFixed(texto, valor, 2, 6);
  if (m > 1e8 || m < 0.001) return platform::appendScientific(texto, valor, 2, 4, 11);
  int decimais = 4;
  if (m >= 10000) {
    decimais = 0;
  } else if (m >= 1000) {
    decimais = 1;
  } else if (m >= 100) {
    decimais = 2;
  } else if (m >= 10) {
    decimais = 3;
  } else if (m < 0.1) {
    decimais = 6;
  }
  platform::appendFixed(texto, valor, decimais, 6);
}

std::string FormataValor(double valor) {
  std::string texto;
  formatValueInto(texto, valor);
  return texto;
}

std::string FormataVariacao(double valor) {
  const double m = std::fabs(valor);
  int decimais = 4;
  if (m >= 100) {
    decimais = 0;
  } else if (m >= 10) {
    decimais = 1;
  } else if (m >= 1) {
    decimais = 2;
  }
  const auto texto = comVirgulaDoPrograma(platform::formatFixed(valor, decimais));
  return valor > 0 ? "+" + texto : texto;
}

std::string FormataAbreviado(double valor) {
  if (valor >= 1e10) return platform::formatFixed(valor / 1e9, 1, 5) + "G";
  if (valor >= 1e7) return platform::formatFixed(valor / 1e6, 1, 5) + "M";
  if (valor >= 10000) return platform::formatFixed(valor / 1000, 1, 5) + "K";
  return platform::formatFixed(valor, 0, 5);
}

std::string FormataComSinal(double valor) {
  const double m = std::fabs(valor);
  const int decimais = m >= 1000 ? 0 : (m >= 100 ? 1 : 2);
  auto texto = platform::formatFixed(valor, decimais, 6);
  if (!(valor > 0)) return texto;
  const auto primeiro = texto.find_first_not_of(' ');
  if (primeiro == 0) return "+" + texto;
  texto[primeiro - 1] = '+';
  return texto;
}

std::string FormataCientifico(double valor) { return platform::formatScientific(valor, 6, 4, 15); }

std::string FormataEnxuto(double valor) {
  const char virgula = programSeparators().decimal;
  auto texto = comVirgulaDoPrograma(platform::formatFixed(valor, 5));
  if (texto.find(virgula) == std::string::npos) return texto;
  texto.erase(texto.find_last_not_of('0') + 1);
  if (texto.back() == virgula) texto.pop_back();
  return texto;
}

std::string FormataFracao(double valor) {
  const double inteiro = std::trunc(valor);
  double resto = valor - inteiro;
  int denominador = 1;
  while (resto != std::trunc(resto) && denominador <= 64) {
    denominador *= 2;
    resto *= 2;
  }
  // Adding zero turns the -0 of values between -1 and 0 into 0.
  const auto parteInteira = platform::formatFixed(inteiro + 0.0, 0);
  if (denominador == 1) return parteInteira;
  return parteInteira + " " + platform::formatFixed(std::trunc(resto) + 0.0, 0) + "/" +
         platform::formatFixed(denominador, 0);
}

std::string FormataMilhar(double valor) {
  const auto separadores = programSeparators();
  return platform::formatGrouped(valor, 2, separadores.decimal, separadores.thousands, 8);
}

}  // namespace store
