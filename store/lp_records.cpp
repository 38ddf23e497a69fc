#include "store/lp_records.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "store/little_endian.h"

namespace store {
namespace {

// File offsets of the record's fields.
constexpr int kData = 0;
constexpr int kNumNeg = 2;
constexpr int kMaximo = 4;
constexpr int kMinimo = 8;
constexpr int kFechamento = 12;
constexpr int kMedio = 16;
constexpr int kAbertura = 20;
constexpr int kVolume = 24;
constexpr int kReservado = 28;

}  // namespace

int RegistrosNoTamanho(std::int64_t tamanho) {
  const std::int64_t n = (tamanho - kTamanhoCabecalho) / kTamanhoRegistro;
  // One below the largest int, so that NumRegistros + 1 is still an int.
  return static_cast<int>(
      std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1));
}

TRegistroLP DecodificaRegistro(const unsigned char* b) {
  TRegistroLP r;
  r.Data = Le16(b + kData);
  r.NumNeg = Le16(b + kNumNeg);
  r.Maximo = ShortRealParaSingle(b + kMaximo);
  r.Minimo = ShortRealParaSingle(b + kMinimo);
  r.Fechamento = ShortRealParaSingle(b + kFechamento);
  r.Medio = ShortRealParaSingle(b + kMedio);
  r.Abertura = ShortRealParaSingle(b + kAbertura);
  r.Volume = ShortRealParaSingle(b + kVolume);
  return r;
}

TRegistroDia DecodificaRegistroDia(const unsigned char* b) {
  TRegistroDia r;
  r.Data = Le16(b + kData);
  r.Abertura = ShortRealParaSingle(b + kAbertura);
  r.Maximo = ShortRealParaSingle(b + kMaximo);
  r.Minimo = ShortRealParaSingle(b + kMinimo);
  r.Fechamento = ShortRealParaSingle(b + kFechamento);
  r.Volume = ShortRealParaSingle(b + kVolume);
  r.NumNeg = static_cast<float>(Le16(b + kNumNeg));
  r.Valido = r.Maximo != 0.0f ? 1 : 0;
  return r;
}

void CodificaRegistro(const TRegistroLP& r, unsigned char* b) {
  Poe16(r.Data, b + kData);
  Poe16(r.NumNeg, b + kNumNeg);
  SingleParaShortReal(r.Maximo, b + kMaximo);
  SingleParaShortReal(r.Minimo, b + kMinimo);
  SingleParaShortReal(r.Fechamento, b + kFechamento);
  SingleParaShortReal(r.Medio, b + kMedio);
  SingleParaShortReal(r.Abertura, b + kAbertura);
  SingleParaShortReal(r.Volume, b + kVolume);
  std::memset(b + kReservado, 0, kTamanhoRegistro - kReservado);
}

TEvento DecodificaEvento(const unsigned char* b) {
  TEvento e;
  e.Tipo = b[0];
  e.Data = Le16(b + 1);
  std::copy(b + 3, b + 7, e.Fator.begin());
  return e;
}

void CodificaEvento(const TEvento& e, unsigned char* b) {
  b[0] = e.Tipo;
  Poe16(e.Data, b + 1);
  std::copy(e.Fator.begin(), e.Fator.end(), b + 3);
}

}  // namespace store
