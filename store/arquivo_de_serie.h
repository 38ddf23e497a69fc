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

namespace store {

class TArquivoDeSerie {
 public:
  enum class Acesso { LeituraEEscrita, SomenteLeitura };

  TArquivoDeSerie();
  // Frees the buffers. Callers close the file themselves (FechaArquivo); the
  // handle is released here either way.
  ~TArquivoDeSerie();
  TArquivoDeSerie(const TArquivoDeSerie&) = delete;
  TArquivoDeSerie& operator=(const TArquivoDeSerie&) = delete;

  bool Aberto = false;
  std::string NomeArquivo;  // the path as found on disk (letter case may differ from the one asked)
  int NumRegistros = 0;

  // Opens for reading and writing, or for reading only (readers that never write).
  // The name is found without regard to letter case when the exact path is absent.
  void AbreArquivo(const std::string& path, Acesso acesso = Acesso::LeituraEEscrita);
  void FechaArquivo();
  bool FimDeArquivo() const;
  // Creates or truncates the file with an empty header; the object stays closed.
  // An events overflow file left beside it by an earlier series is emptied.
  bool CriaArquivo(const std::string& path);

  // False for i below 1, which would land in the header.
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

  // i goes from 1 to NumRegistros + 1; anything else is refused.
  bool InsereRegistro(int i, const TRegistroLP& registro);
  // An empty or out-of-range request changes nothing and answers true.
  bool DeletaRange(int i, int j);
  bool DeletaRegistro(int i);
  // Appends after the last whole record; a block starting with the last day replaces it.
  bool AdicionaRegistros(const unsigned char* bloco, std::uint16_t bytes);
  // The last whole record; false when the file has none.
  bool LeUltimoRegistro(unsigned char* bytes32);
  bool LeUltimoRegistroCompleto(TRegistroLP& registro);
  std::uint16_t DataUltimaAtualizacao();

  // False when the header or an existing overflow file could not be read; the
  // header then counts as not loaded, so SaveHeader cannot write over the file.
  // Opening another file also drops the loaded header (reopening the same keeps it).
  bool LoadHeader();
  // Also rewrites an existing overflow file, so that it always equals the list.
  bool SaveHeader();
  // True when the list was replaced by the overflow file or there is none.
  bool LeEventosExtras();
  bool GravaEventosExtras();
  void AddEvento(std::uint16_t dia, char tipo, double fator);
  void InsEvento(int i, std::uint16_t dia, char tipo, double fator);
  void DelEvento(int i);
  // Answers false when a read or write failed partway; ErroUltimaOperacao() says
  // which records were adjusted.
  bool AplicaEvento(std::uint16_t dia, double fator);
  bool DesaplicaEvento(int i);
  double PegaFatorDeNominalizacao(std::uint16_t dia);
  std::uint16_t DataUltimoEvento();

  // The loaded events list and header (empty / null before LoadHeader).
  const std::vector<TEvento>& Eventos() const { return eventos_; }
  int NumEventos() const { return static_cast<int>(eventos_.size()); }
  bool EventosModificados() const { return modificado_; }
  bool CabecalhoCarregado() const { return cabecalhoValido_; }
  unsigned char* Cabecalho() { return cabecalho_.get(); }  // 1000 bytes, once loaded

  // Why the last failing operation failed, naming the file ("" after a success).
  const std::string& ErroUltimaOperacao() const { return erro_; }

 private:
  bool falha(std::string texto);
  bool exigeAberto();
  int registroAtual() const;
  int registrosNoDisco() const;
  bool alemDoFim(std::int64_t bytes) const;
  std::string motivo(std::int64_t bytes) const;
  bool leNaPosicao(void* destino, std::size_t bytes);
  bool escreveNaPosicao(const void* origem, std::size_t bytes);
  bool leDia(int i, std::uint16_t& dia);
  bool moveRegistros(int de, int para, int quantos);
  std::string caminhoExtras() const;
  void descartaCabecalho();

  platform::File arquivo_;
  std::unique_ptr<unsigned char[]> cabecalho_;
  std::vector<TEvento> eventos_;  // capacity kMaximoEventos once loaded
  bool cabecalhoValido_ = false;
  std::string cabecalhoDe_;  // the file the header was loaded from
  bool eventosCarregados_ = false;
  bool modificado_ = false;
  std::string erro_;
};

}  // namespace store
