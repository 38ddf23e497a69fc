#include "store/series/parametros_da_serie.h"

#include "store/little_endian.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"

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

std::array<unsigned char, kParametersSize> encodeParameters(const ParametrosDaSerie& p) {
  std::array<unsigned char, kParametersSize> b{};
  encodeTextField(p.Arquivo, kMaxStreamPath, b.data() + kPosArquivo, "Arquivo");
  encodeTextField(p.ArquivoIndexador, kMaxStreamPath, b.data() + kPosIndexador, "ArquivoIndexador");
  writeLe32(static_cast<std::uint32_t>(p.NumDias), b.data() + kPosNumDias);
  b[kPosPeriodicidade] = p.Periodicidade;
  b[kPosUsaIndexador] = p.UsaIndexador ? 1 : 0;
  b[kPosTiraFeriados] = p.TiraFeriados ? 1 : 0;
  writeLe16(p.DiaInicial, b.data() + kPosDiaInicial);
  b[kPosDivide] = p.DividePeloIndexador ? 1 : 0;
  b[kPosReserva] = p.Spare;
  return b;
}

ParametrosDaSerie decodeParameters(const std::array<unsigned char, kParametersSize>& b) {
  ParametrosDaSerie p;
  p.Arquivo = decodeTextField(b.data() + kPosArquivo, kMaxStreamPath, "Arquivo");
  p.ArquivoIndexador = decodeTextField(b.data() + kPosIndexador, kMaxStreamPath, "ArquivoIndexador");
  p.NumDias = static_cast<std::int32_t>(readLe32(b.data() + kPosNumDias));
  p.Periodicidade = b[kPosPeriodicidade];
  p.UsaIndexador = b[kPosUsaIndexador] != 0;
  p.TiraFeriados = b[kPosTiraFeriados] != 0;
  p.DiaInicial = readLe16(b.data() + kPosDiaInicial);
  p.DividePeloIndexador = b[kPosDivide] != 0;
  p.Spare = b[kPosReserva];
  return p;
}

void writeParameters(Stream& fluxo, const ParametrosDaSerie& parametros) {
  const auto bytes = encodeParameters(parametros);
  fluxo.writeOrThrow(bytes.data(), bytes.size(), "parâmetros da série " + parametros.Arquivo);
}

ParametrosDaSerie readParameters(Stream& fluxo) {
  std::array<unsigned char, kParametersSize> bytes{};
  fluxo.readOrThrow(bytes.data(), bytes.size(), "parâmetros da série");
  return decodeParameters(bytes);
}

}  // namespace store
