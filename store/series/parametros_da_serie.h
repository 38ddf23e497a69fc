#pragma once
// What a price series is loaded from, and its 173-byte stored form.
#include <array>
#include <cstdint>
#include <string>

namespace store {

class Stream;

// Values of Periodicidade.
inline constexpr std::uint8_t kDaily = 0;
inline constexpr std::uint8_t kWeekly = 1;
inline constexpr std::uint8_t kMonthly = 2;

struct ParametrosDaSerie {
  std::string Arquivo;           // the LP file
  std::string ArquivoIndexador;  // the indexer's LP file
  std::int32_t NumDias = 0;      // items asked for; negative: from DiaInicial to today
  std::uint8_t Periodicidade = kDaily;
  bool UsaIndexador = false;
  bool TiraFeriados = false;     // days without a quote are removed
  std::uint16_t DiaInicial = 0;  // used only when NumDias is negative
  bool DividePeloIndexador = false;
  std::uint8_t Spare = 0;  // carried through the stream, not used

  friend bool operator==(const ParametrosDaSerie&, const ParametrosDaSerie&) = default;
};

inline constexpr int kParametersSize = 173;
inline constexpr int kMaxStreamPath = 80;

// Raise EStoreError: a path longer than 80 characters (or not writable in
// Windows-1252) is refused rather than cut; a stream that ends early or holds a
// path length above 80 is refused too.
std::array<unsigned char, kParametersSize> encodeParameters(const ParametrosDaSerie& parameters);
ParametrosDaSerie decodeParameters(const std::array<unsigned char, kParametersSize>& bytes);
void writeParameters(Stream& stream, const ParametrosDaSerie& parameters);
ParametrosDaSerie readParameters(Stream& stream);

}  // namespace store
