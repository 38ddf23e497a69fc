#include "store/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "store/process_values.h"

namespace store {
namespace {

constexpr std::size_t kMaximoFeriados = 100;
constexpr std::size_t kMaximoTextoData = 12;
constexpr const char* kArquivoDeFeriados = "FERIADOS.DAT";

// The day count before it is cut to 16 bits, so that callers can tell a date
// outside the day number's range.
long diasDesde1899(long dia, long mes, long ano) {
  long y = ano;
  if (ano < 50) {
    y = ano + 2000;
  } else if (ano < 100) {
    y = ano + 1900;
  }
  long e = y;
  long k = 0;
  if (mes < 3) {
    e = y - 1;
  } else {
    k = static_cast<long>(0.4 * static_cast<double>(mes) + 2.3);
  }
  return 365 * y + 31 * (mes - 1) + dia + e / 4 - k - 693974;
}

std::uint16_t primeiroDiaUtil(std::uint16_t mes, std::uint16_t ano) {
  std::uint16_t dia = CodificaData(1, mes, ano);
  while (!DiaUtil(dia)) ++dia;
  return dia;
}

std::optional<std::filesystem::path> localizaArquivoDeFeriados() {
  std::error_code ec;
  const auto atual = std::filesystem::current_path(ec);
  if (!ec) {
    if (auto achado = platform::findCaseInsensitive(atual / kArquivoDeFeriados)) return achado;
  }
  return platform::findCaseInsensitive(platform::configDir() / kArquivoDeFeriados);
}

std::string_view semBrancos(std::string_view s) {
  const auto inicio = s.find_first_not_of(" \t\r");
  if (inicio == std::string_view::npos) return {};
  const auto fim = s.find_last_not_of(" \t\r");
  return s.substr(inicio, fim - inicio + 1);
}

Holidays carregaFeriados() {
  Holidays feriados;
  feriados.loaded = true;
  const auto arquivo = localizaArquivoDeFeriados();
  if (!arquivo) return feriados;
  std::string conteudo;
  if (!platform::readWholeFile(*arquivo, conteudo)) return feriados;
  feriados = parseHolidays(conteudo);
  feriados.fileFound = true;
  return feriados;
}

Holidays& feriadosDoProcesso() {
  static Holidays feriados;
  return feriados;
}

constexpr std::string_view kLetrasDoMercado = "FGHJKMNQUVXZ";

}  // namespace

Holidays parseHolidays(std::string_view texto) {
  Holidays feriados;
  feriados.loaded = true;
  std::string_view resto = texto;
  while (!resto.empty() && feriados.days.size() < kMaximoFeriados) {
    const auto fimDaLinha = resto.find('\n');
    const auto linha = resto.substr(0, fimDaLinha);
    resto = fimDaLinha == std::string_view::npos ? std::string_view{} : resto.substr(fimDaLinha + 1);
    const auto valor = platform::parseInt(semBrancos(linha));
    if (valor && *valor >= 0 && *valor <= 0xFFFF) feriados.days.push_back(static_cast<std::uint16_t>(*valor));
  }
  std::sort(feriados.days.begin(), feriados.days.end());
  feriados.days.erase(std::unique(feriados.days.begin(), feriados.days.end()), feriados.days.end());
  return feriados;
}

std::uint16_t CodificaData(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano) {
  return static_cast<std::uint16_t>(diasDesde1899(dia, mes, ano));
}

void DecodificaData(std::uint16_t data, std::uint16_t& dia, std::uint16_t& mes, std::uint16_t& ano) {
  const double n = data;
  const double y = std::trunc((n + 693914.9) / 365.25);
  const double t = n + 694037.0 - std::trunc(y * 365.25);
  const double m = std::trunc(t / 30.6001);
  dia = static_cast<std::uint16_t>(t - std::trunc(m * 30.6001));
  mes = static_cast<std::uint16_t>(m < 14 ? m - 1 : m - 13);
  ano = static_cast<std::uint16_t>(mes <= 2 ? y + 1 : y);
}

double DataParaDateTime(std::uint16_t data) { return static_cast<double>(data); }

int DiaDaSemana(std::uint16_t data) {
  // Days 0 and 1 (a Saturday and a Sunday) must not give a negative weekday.
  return (static_cast<int>(data) + 5) % 7;
}

bool DiaUtil(std::uint16_t data) { return DiaDaSemana(data) < 5; }

std::uint16_t SegundaDaSemana(std::uint16_t data) { return static_cast<std::uint16_t>(data - DiaDaSemana(data)); }

std::uint16_t DiaUtilAnterior(std::uint16_t data) {
  switch (DiaDaSemana(data)) {
    case 5: return static_cast<std::uint16_t>(data - 1);
    case 6: return static_cast<std::uint16_t>(data - 2);
    default: return data;
  }
}

std::uint16_t PrimeiroDiaUtilDoMes(std::uint16_t data) {
  std::uint16_t dia, mes, ano;
  DecodificaData(data, dia, mes, ano);
  return primeiroDiaUtil(mes, ano);
}

std::uint16_t PrimeiroDiaUtilDoMesSeguinte(std::uint16_t data) {
  std::uint16_t dia, mes, ano;
  DecodificaData(data, dia, mes, ano);
  if (mes == 12) return primeiroDiaUtil(1, static_cast<std::uint16_t>(ano + 1));
  return primeiroDiaUtil(static_cast<std::uint16_t>(mes + 1), ano);
}

int MesDoDia(std::uint16_t data) {
  std::uint16_t dia, mes, ano;
  DecodificaData(data, dia, mes, ano);
  return mes;
}

std::uint16_t TextoParaData(std::string_view texto) {
  if (texto.size() > kMaximoTextoData) return 0;
  std::array<long, 3> partes{};
  for (std::size_t i = 0; i < partes.size(); ++i) {
    const auto barra = texto.find('/');
    const bool ultima = i + 1 == partes.size();
    if (ultima != (barra == std::string_view::npos)) return 0;
    const auto valor = platform::parseInt(texto.substr(0, barra));
    // Parts that do not fit the 16-bit arguments would wrap into another date.
    if (!valor || *valor < 0 || *valor > 0xFFFF) return 0;
    partes[i] = static_cast<long>(*valor);
    if (!ultima) texto.remove_prefix(barra + 1);
  }
  const long dias = diasDesde1899(partes[0], partes[1], partes[2]);
  if (dias < 1 || dias > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(dias);
}

int DiasUteisEntre(std::uint16_t a, std::uint16_t b) {
  if (b < a) return 0;
  const auto& feriados = holidays();
  int conta = 0;
  const int fim = DiaDaSemana(b);
  for (int w = DiaDaSemana(a); w != fim;) {
    w = (w + 1) % 7;
    if (w < 5) ++conta;
  }
  conta += 5 * ((b - a) / 7);
  // A holiday on a weekend or listed twice must not take off a second day.
  for (const auto h : feriados.days) {
    if (h > a && h <= b && DiaUtil(h)) --conta;
  }
  return conta;
}

int HoraMinutoAtual() {
  const auto agora = platform::now();
  return agora.hour * 100 + agora.minute;
}

const Holidays& holidays() {
  auto& feriados = feriadosDoProcesso();
  if (!feriados.loaded) feriados = carregaFeriados();
  return feriados;
}

void forgetHolidays() { feriadosDoProcesso() = Holidays{}; }

void updateToday() {
  const auto agora = platform::now();
  Hoje = CodificaData(static_cast<std::uint16_t>(agora.day), static_cast<std::uint16_t>(agora.month),
                      static_cast<std::uint16_t>(agora.year));
  HojeDiaUtil = DiaUtil(Hoje);
}

void initCalendar(bool letrasDoMercado) {
  updateToday();
  for (std::size_t i = 0; i < monthLabels.size(); ++i)
    monthLabels[i] = letrasDoMercado ? std::string(1, kLetrasDoMercado[i]) : std::string(kDefaultMonthLabels[i]);
}

}  // namespace store
