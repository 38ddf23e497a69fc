#pragma once
// The in-memory forms of one LP day.
#include <cstdint>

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
  float Reservado = 0;  // never read from nor written to the file
  float Medio = 0;
  float Volume = 0;
};

// One item of an in-memory price series. Medio is not carried.
struct TRegistroDia {
  std::uint8_t Valido = 0;  // 1 when Maximo is not zero
  std::uint16_t Data = 0;
  std::uint16_t Hora = 0;   // always 0 for days read from LP files
  float Abertura = 0;
  float Maximo = 0;
  float Minimo = 0;
  float Fechamento = 0;
  float Volume = 0;
  float NumNeg = 0;
};

// The file's layout of one record.
inline constexpr int kTamanhoCabecalho = 1000;
inline constexpr int kTamanhoRegistro = 32;
inline constexpr std::uint16_t kNumeroMagico = 12345;
inline constexpr int kEventosNoCabecalho = 120;
inline constexpr int kMaximoEventos = 3000;
inline constexpr int kTamanhoEvento = 7;

using RegistroDisco = unsigned char[kTamanhoRegistro];

// Decoding and encoding of the 32 bytes (no file access).
TRegistroLP DecodificaRegistro(const unsigned char* bytes);
TRegistroDia DecodificaRegistroDia(const unsigned char* bytes);
void CodificaRegistro(const TRegistroLP& registro, unsigned char* bytes);

}  // namespace store
