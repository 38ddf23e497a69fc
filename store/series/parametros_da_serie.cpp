#include "store/series/parametros_da_serie.h"

#include "store/little_endian.h"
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
  Poe32(static_cast<std::uint32_t>(p.NumDias), b.data() + kPosNumDias);
  b[kPosPeriodicidade] = p.Periodicidade;
  b[kPosUsaIndexador] = p.UsaIndexador ? 1 : 0;
  b[kPosTiraFeriados] = p.TiraFeriados ? 1 : 0;
  Poe16(p.DiaInicial, b.data() + kPosDiaInicial);
  b[kPosDivide] = p.DividePeloIndexador ? 1 : 0;
  b[kPosReserva] = p.Reserva;
  return b;
}

ParametrosDaSerie DecodificaParametros(const std::array<unsigned char, kBytesDosParametros>& b) {
  ParametrosDaSerie p;
  p.Arquivo = DecodificaCampoDeTexto(b.data() + kPosArquivo, kMaximoCaminhoNoFluxo, "Arquivo");
  p.ArquivoIndexador = DecodificaCampoDeTexto(b.data() + kPosIndexador, kMaximoCaminhoNoFluxo, "ArquivoIndexador");
  p.NumDias = static_cast<std::int32_t>(Le32(b.data() + kPosNumDias));
  p.Periodicidade = b[kPosPeriodicidade];
  p.UsaIndexador = b[kPosUsaIndexador] != 0;
  p.TiraFeriados = b[kPosTiraFeriados] != 0;
  p.DiaInicial = Le16(b.data() + kPosDiaInicial);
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
