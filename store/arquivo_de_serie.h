#pragma once
// Random access to the records, header and events of one LP file.
// Record numbers are 1-based; every record read or write moves the position to
// the next record. Low-level operations answer booleans, as callers expect;
// ErroUltimaOperacao() then tells why, naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/lp_records.h"
#include "store/short_real.h"

namespace store {

struct TEvento {
  std::uint8_t Tipo = 0;     // ASCII code of the kind letter
  std::uint16_t Data = 0;    // day number
  ShortReal Fator{};         // stored factor
};

class TArquivoDeSerie {
 public:
  enum class Acesso { LeituraEEscrita, SomenteLeitura };

  TArquivoDeSerie();
  ~TArquivoDeSerie();  // does not close the file (the caller does), but frees the buffers
  TArquivoDeSerie(const TArquivoDeSerie&) = delete;
  TArquivoDeSerie& operator=(const TArquivoDeSerie&) = delete;

  bool Aberto = false;
  std::string NomeArquivo;
  int NumRegistros = 0;

  // Opens for reading and writing, or for reading only (readers that never write).
  void AbreArquivo(const std::string& path, Acesso acesso = Acesso::LeituraEEscrita);
  void FechaArquivo();
  bool FimDeArquivo() const;
  // Reports a file it could not create (false), unlike the original which said nothing.
  bool CriaArquivo(const std::string& path);

  bool SeekRegistro(int i);
  std::uint16_t DiaDoRegistro(int i);
  int SeekDia(std::uint16_t dia);

  // Raises EInOutError when the record is not there.
  bool LeRegistro(TRegistroDia& registro);
  bool LeRegistroCompleto(TRegistroLP& registro);
  bool EscreveRegistro(const TRegistroLP& registro);
  bool LeRegistroDisco(unsigned char* bytes32);
  bool EscreveRegistroDisco(const unsigned char* bytes32);

  // Span reads for loaders and exporters: up to `quantos` records from record
  // `primeiro` on, in one read; the number read (fewer at the end of the file),
  // -1 on a read error. The position moves past the last record read.
  int LeRegistros(int primeiro, int quantos, std::vector<TRegistroLP>& registros);
  int LeRegistrosDia(int primeiro, int quantos, std::vector<TRegistroDia>& registros);
  int LeRegistrosDisco(int primeiro, int quantos, std::vector<unsigned char>& bytes);

  bool InsereRegistro(int i, const TRegistroLP& registro);
  bool DeletaRange(int i, int j);
  bool DeletaRegistro(int i);
  bool AdicionaRegistros(const unsigned char* bloco, std::uint16_t bytes);
  bool LeUltimoRegistro(unsigned char* bytes32);
  bool LeUltimoRegistroCompleto(TRegistroLP& registro);
  std::uint16_t DataUltimaAtualizacao();

  bool LoadHeader();
  bool SaveHeader();
  void LeEventosExtras();
  bool GravaEventosExtras();
  void AddEvento(std::uint16_t dia, char tipo, double fator);
  void InsEvento(int i, std::uint16_t dia, char tipo, double fator);
  void DelEvento(int i);
  // Answers false when a write failed partway; ErroUltimaOperacao() says which
  // records were adjusted.
  bool AplicaEvento(std::uint16_t dia, double fator);
  bool DesaplicaEvento(int i);
  double PegaFatorDeNominalizacao(std::uint16_t dia);
  std::uint16_t DataUltimoEvento();

  // The loaded events list and header (empty / null before LoadHeader).
  const std::vector<TEvento>& Eventos() const { return eventos_; }
  int NumEventos() const { return static_cast<int>(eventos_.size()); }
  bool EventosModificados() const { return modificado_; }
  bool CabecalhoCarregado() const { return cabecalho_ != nullptr; }
  unsigned char* Cabecalho() { return cabecalho_.get(); }  // 1000 bytes, once loaded

  // Why the last failing operation failed, naming the file ("" after a success).
  const std::string& ErroUltimaOperacao() const { return erro_; }

 private:
  platform::File arquivo_;
  std::unique_ptr<unsigned char[]> cabecalho_;
  std::vector<TEvento> eventos_;  // capacity kMaximoEventos once loaded
  bool eventosCarregados_ = false;
  bool modificado_ = false;
  std::string erro_;
};

}  // namespace store
