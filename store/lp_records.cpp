/*
 * Converts between the 32-byte little-endian LP record and TRegistroLP or TRegistroDia, and
 * between the 7-byte event entry and TEvento, without touching any file. Integers go through
 * readLe16 and writeLe16, and prices through shortRealToSingle and singleToShortReal, each field
 * at its fixed offset.
 */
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
// Bytes 28 to 31 are never decoded; encodeRecord zeroes them.
constexpr int kReservado = 28;

}  // namespace

int recordCountForSize(std::int64_t size) {
  // 1096 bytes gives (1096 - 1000) / 32 = 3; 990 bytes gives -10 / 32, which truncates to 0; 968
  // bytes gives -1.
  const std::int64_t n = (size - kHeaderSize) / kRecordSize;
  // One below the largest int, so that NumRegistros + 1 is still an int.
  return static_cast<int>(
      std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1));
}

TRegistroLP decodeRecord(const unsigned char* b) {
  TRegistroLP r;
  r.Data = readLe16(b + kData);
  r.NumNeg = readLe16(b + kNumNeg);
  r.Maximo = shortRealToSingle(b + kMaximo);
  r.Minimo = shortRealToSingle(b + kMinimo);
  r.Fechamento = shortRealToSingle(b + kFechamento);
  r.Medio = shortRealToSingle(b + kMedio);
  r.Abertura = shortRealToSingle(b + kAbertura);
  r.Volume = shortRealToSingle(b + kVolume);
  return r;
}

TRegistroDia decodeDayRecord(const unsigned char* b) {
  TRegistroDia r;
  r.Data = readLe16(b + kData);
  r.Abertura = shortRealToSingle(b + kAbertura);
  r.Maximo = shortRealToSingle(b + kMaximo);
  r.Minimo = shortRealToSingle(b + kMinimo);
  r.Fechamento = shortRealToSingle(b + kFechamento);
  r.Volume = shortRealToSingle(b + kVolume);
  // NumNeg widens to float, Hora stays 0 and Medio is dropped.
  r.NumNeg = static_cast<float>(readLe16(b + kNumNeg));
  // Valido rests on Maximo alone: a day whose Maximo is 0 counts as having no quote.
  r.Valido = r.Maximo != 0.0f ? 1 : 0;
  return r;
}

void encodeRecord(const TRegistroLP& r, unsigned char* b) {
  writeLe16(r.Data, b + kData);
  writeLe16(r.NumNeg, b + kNumNeg);
  singleToShortReal(r.Maximo, b + kMaximo);
  singleToShortReal(r.Minimo, b + kMinimo);
  singleToShortReal(r.Fechamento, b + kFechamento);
  singleToShortReal(r.Medio, b + kMedio);
  singleToShortReal(r.Abertura, b + kAbertura);
  singleToShortReal(r.Volume, b + kVolume);
  // Spare is never stored, and the last 4 bytes of every encoded record are always written as
  // zero.
  std::memset(b + kReservado, 0, kRecordSize - kReservado);
}

TEvento decodeEvent(const unsigned char* b) {
  TEvento e;
  e.Tipo = b[0];
  e.Data = readLe16(b + 1);
  // Fator is copied as its 4 raw bytes, with no conversion.
  std::copy(b + 3, b + 7, e.Fator.begin());
  return e;
}

void encodeEvent(const TEvento& e, unsigned char* b) {
  b[0] = e.Tipo;
  writeLe16(e.Data, b + 1);
  std::copy(e.Fator.begin(), e.Fator.end(), b + 3);
}

}  // namespace store
