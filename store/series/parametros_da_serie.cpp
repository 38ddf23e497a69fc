/*
 * Converts series parameters to and from a fixed 173-byte block, and moves that block through a
 * Stream. Encoding and decoding use the same offset table, so a round trip yields an equal
 * ParametrosDaSerie. Path validation and its errors come from the text-field helpers.
 */
#include "store/series/parametros_da_serie.h"

#include "store/little_endian.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"

namespace store {
namespace {

// Each path field spans 81 bytes. The fixed fields then fill bytes 162 to 172, ending exactly at
// kParametersSize.
constexpr int kArquivoOffset = 0;
constexpr int kArquivoIndexadorOffset = 81;
constexpr int kNumDiasOffset = 162;
constexpr int kPeriodicidadeOffset = 166;
constexpr int kUsaIndexadorOffset = 167;
constexpr int kTiraFeriadosOffset = 168;
constexpr int kDiaInicialOffset = 169;
constexpr int kDividePeloIndexadorOffset = 171;
constexpr int kSpareOffset = 172;

}  // namespace

std::array<unsigned char, kParametersSize> encodeParameters(const ParametrosDaSerie& p) {
  // Every byte starts at zero, so bytes the encoders leave untouched are written as zero.
  std::array<unsigned char, kParametersSize> b{};
  encodeTextField(p.Arquivo, kMaxStreamPath, b.data() + kArquivoOffset, "Arquivo");
  encodeTextField(p.ArquivoIndexador, kMaxStreamPath, b.data() + kArquivoIndexadorOffset, "ArquivoIndexador");
  // A negative NumDias is stored as its two's-complement bit pattern. The signed cast on decode
  // gives back the same value.
  writeLe32(static_cast<std::uint32_t>(p.NumDias), b.data() + kNumDiasOffset);
  b[kPeriodicidadeOffset] = p.Periodicidade;
  // Flags are written as 1 or 0. On decode, any nonzero byte reads as true.
  b[kUsaIndexadorOffset] = p.UsaIndexador ? 1 : 0;
  b[kTiraFeriadosOffset] = p.TiraFeriados ? 1 : 0;
  // DiaInicial occupies two little-endian bytes, 169 and 170.
  writeLe16(p.DiaInicial, b.data() + kDiaInicialOffset);
  b[kDividePeloIndexadorOffset] = p.DividePeloIndexador ? 1 : 0;
  b[kSpareOffset] = p.Spare;
  return b;
}

ParametrosDaSerie decodeParameters(const std::array<unsigned char, kParametersSize>& b) {
  ParametrosDaSerie p;
  p.Arquivo = decodeTextField(b.data() + kArquivoOffset, kMaxStreamPath, "Arquivo");
  p.ArquivoIndexador = decodeTextField(b.data() + kArquivoIndexadorOffset, kMaxStreamPath, "ArquivoIndexador");
  p.NumDias = static_cast<std::int32_t>(readLe32(b.data() + kNumDiasOffset));
  p.Periodicidade = b[kPeriodicidadeOffset];
  p.UsaIndexador = b[kUsaIndexadorOffset] != 0;
  p.TiraFeriados = b[kTiraFeriadosOffset] != 0;
  p.DiaInicial = readLe16(b.data() + kDiaInicialOffset);
  p.DividePeloIndexador = b[kDividePeloIndexadorOffset] != 0;
  p.Spare = b[kSpareOffset];
  return p;
}

void writeParameters(Stream& stream, const ParametrosDaSerie& parameters) {
  const auto bytes = encodeParameters(parameters);
  // The path goes into the label so a failed write names the series.
  stream.writeOrThrow(bytes.data(), bytes.size(), "parâmetros da série " + parameters.Arquivo);
}

ParametrosDaSerie readParameters(Stream& stream) {
  std::array<unsigned char, kParametersSize> bytes{};
  // A short stream throws here, before any field is decoded.
  stream.readOrThrow(bytes.data(), bytes.size(), "parâmetros da série");
  return decodeParameters(bytes);
}

}  // namespace store
