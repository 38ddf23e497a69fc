#pragma once
// The in-memory forms of one LP day and one event, and the file's layout.
#include <cstdint>

#include "store/short_real.h"

namespace store {

// A record decoded field by field. The order differs from the file's on purpose
// (Abertura follows Fechamento, Medio follows the spare slot), as callers rely on it.
struct TRegistroLP {
  std::uint16_t Data = 0;
  std::uint16_t NumNeg = 0;
  float Maximo = 0;
  float Minimo = 0;
  float Fechamento = 0;
  float Abertura = 0;
  float Spare = 0;  // never read from nor written to the file
  float Medio = 0;
  float Volume = 0;

  friend bool operator==(const TRegistroLP&, const TRegistroLP&) = default;
};

// One item of an in-memory price series. Medio is not carried.
struct TRegistroDia {
  std::uint8_t Valido = 0;  // 1 when Maximo is not zero
  std::uint16_t Data = 0;
  std::uint16_t Hora = 0;  // always 0 for days read from LP files
  float Abertura = 0;
  float Maximo = 0;
  float Minimo = 0;
  float Fechamento = 0;
  float Volume = 0;
  float NumNeg = 0;

  friend bool operator==(const TRegistroDia&, const TRegistroDia&) = default;
};

// One entry of a file's events list.
struct TEvento {
  std::uint8_t Tipo = 0;   // ASCII code of the kind letter
  std::uint16_t Data = 0;  // day number
  ShortReal Fator{};       // stored factor

  friend bool operator==(const TEvento&, const TEvento&) = default;
};

// The file's layout.
inline constexpr int kHeaderSize = 1000;
inline constexpr int kRecordSize = 32;
inline constexpr std::uint16_t kMagicNumber = 12345;
inline constexpr int kHeaderEventSlots = 120;
inline constexpr int kMaxEvents = 3000;
inline constexpr int kEventSize = 7;
// Days run from 1 to 65535, a record each at most: a larger file holds nothing more.
inline constexpr int kMaxRecords = 65535;
inline constexpr std::int64_t kMaxFileSize = kHeaderSize + std::int64_t{kRecordSize} * kMaxRecords;

// Header offsets.
inline constexpr int kEventCountOffset = 2;
inline constexpr int kEventsOffset = 3;
inline constexpr int kAdjustVolumeOffset = 998;  // nonzero: AplicaEvento divides Volume
inline constexpr int kAdjustPricesOffset = 999;  // nonzero: AplicaEvento divides the prices

using RawRecord = unsigned char[kRecordSize];

// Byte position of record i (1-based).
inline constexpr std::int64_t recordOffset(int i) {
  return kHeaderSize + std::int64_t{kRecordSize} * (std::int64_t{i} - 1);
}
// The record count of a file of that size: (size - 1000) / 32 truncated toward
// zero, so negative below 969 bytes; kept within int for absurd sizes.
int recordCountForSize(std::int64_t size);

// Decoding and encoding of the 32 bytes (no file access).
TRegistroLP decodeRecord(const unsigned char* bytes);
TRegistroDia decodeDayRecord(const unsigned char* bytes);
void encodeRecord(const TRegistroLP& record, unsigned char* bytes);

// The 7 bytes of an event entry, as in the header and the overflow file.
TEvento decodeEvent(const unsigned char* bytes);
void encodeEvent(const TEvento& evento, unsigned char* bytes);

}  // namespace store
