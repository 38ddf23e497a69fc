#include "store/series/parametros_da_serie.h"

#include "store/series/campo_de_texto.h"
#include "store/series/fluxo.h"

namespace store {
namespace {

constexpr int kPosArquivo = 0;
constexpr int kPosIndexador = 81;
constexpr int kPosNumDias = 162;
constexpr int kPosPeriodicidade = 166;
constexpr int kPosUsaIndexador = 167;
constexpr int kPosTiraFeriados = 168;
constexpr int kPosDiaInicial = 169;
constexpr int kPosDivide = 171;
constexpr int kPosReserva = 172;

}  // namespace

std::array<unsigned char, kBytesDosParametros> CodificaParametros(const ParametrosDaSerie& p) {
  std::array<unsigned char, kBytesDosParametros> b{};
  CodificaCampoDeTexto(p.Arquivo, kMaximoCaminhoNoFluxo, b.data() + kPosArquivo, "Arquivo");
  CodificaCampoDeTexto(p.ArquivoIndexador, kMaximoCaminhoNoFluxo, b.data() + kPosIndexador, "ArquivoIndexador");
  const auto dias = static_cast<std::uint32_t>(p.NumDias);
  for (int k = 0; k < 4; ++k) b[kPosNumDias + k] = static_cast<unsigned char>(dias >> (8 * k));
  b[kPosPeriodicidade] = p.Periodicidade;
  b[kPosUsaIndexador] = p.UsaIndexador ? 1 : 0;
  b[kPosTiraFeriados] = p.TiraFeriados ? 1 : 0;
  b[kPosDiaInicial] = static_cast<unsigned char>(p.DiaInicial & 0xFF);
  b[kPosDiaInicial + 1] = static_cast<unsigned char>(p.DiaInicial >> 8);
  b[kPosDivide] = p.DividePeloIndexador ? 1 : 0;
  b[kPosReserva] = p.Reserva;
  return b;
}

ParametrosDaSerie DecodificaParametros(const std::array<unsigned char, kBytesDosParametros>& b) {
  ParametrosDaSerie p;
  p.Arquivo = DecodificaCampoDeTexto(b.data() + kPosArquivo, kMaximoCaminhoNoFluxo, "Arquivo");
  p.ArquivoIndexador = DecodificaCampoDeTexto(b.data() + kPosIndexador, kMaximoCaminhoNoFluxo, "ArquivoIndexador");
  std::uint32_t dias = 0;
  for (int k = 0; k < 4; ++k) dias |= std::uint32_t{b[kPosNumDias + k]} << (8 * k);
  p.NumDias = static_cast<std::int32_t>(dias);
  p.Periodicidade = b[kPosPeriodicidade];
  p.UsaIndexador = b[kPosUsaIndexador] != 0;
  p.TiraFeriados = b[kPosTiraFeriados] != 0;
  p.DiaInicial = static_cast<std::uint16_t>(b[kPosDiaInicial] | (b[kPosDiaInicial + 1] << 8));
  p.DividePeloIndexador = b[kPosDivide] != 0;
  p.Reserva = b[kPosReserva];
  return p;
}

void GravaParametros(TFluxo& fluxo, const ParametrosDaSerie& parametros) {
  const auto bytes = CodificaParametros(parametros);
  fluxo.EscreveOuLevanta(bytes.data(), bytes.size(), "parâmetros da série " + parametros.Arquivo);
}

ParametrosDaSerie LeParametros(TFluxo& fluxo) {
  std::array<unsigned char, kBytesDosParametros> bytes{};
  fluxo.LeOuLevanta(bytes.data(), bytes.size(), "parâmetros da série");
  return DecodificaParametros(bytes);
}

}  // namespace store
