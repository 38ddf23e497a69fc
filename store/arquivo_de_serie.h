#pragma once
// Random access to the records, header and events of one LP file.
// Record numbers are 1-based; every record read or write moves the position to
// the next record. Low-level operations answer booleans, as callers expect;
// errorText() then tells why, naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/lp_records.h"

namespace store {

class TArquivoDeSerie {
 public:
  enum class Access { ReadWrite, ReadOnly };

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
  void AbreArquivo(const std::string& path, Access access = Access::ReadWrite);
  void FechaArquivo();
  bool FimDeArquivo() const;
  // Creates or truncates the file with an empty header; the object stays closed.
  // An events overflow file left beside it by an earlier series is emptied.
  bool CriaArquivo(const std::string& path);

  // False for i below 1, which would land in the header.
  bool SeekRegistro(int i);
  std::uint16_t DiaDoRegistro(int i);
  int SeekDia(std::uint16_t day);

  // Raises EInOutError when the record is not there.
  bool LeRegistro(TRegistroDia& record);
  bool LeRegistroCompleto(TRegistroLP& record);
  bool EscreveRegistro(const TRegistroLP& record);
  bool LeRegistroDisco(unsigned char* bytes32);
  bool EscreveRegistroDisco(const unsigned char* bytes32);

  // i goes from 1 to NumRegistros + 1; anything else is refused.
  bool InsereRegistro(int i, const TRegistroLP& record);
  // An empty or out-of-range request changes nothing and answers true.
  bool DeletaRange(int i, int j);
  bool DeletaRegistro(int i);
  // Appends after the last whole record; a block starting with the last day replaces it.
  bool AdicionaRegistros(const unsigned char* block, std::uint16_t bytes);
  // The last whole record; false when the file has none.
  bool LeUltimoRegistro(unsigned char* bytes32);
  bool LeUltimoRegistroCompleto(TRegistroLP& record);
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
  void AddEvento(std::uint16_t day, char kind, double factor);
  void InsEvento(int i, std::uint16_t day, char kind, double factor);
  void DelEvento(int i);
  // Answers false when a read or write failed partway; errorText() says
  // which records were adjusted.
  bool AplicaEvento(std::uint16_t day, double factor);
  bool DesaplicaEvento(int i);
  double PegaFatorDeNominalizacao(std::uint16_t day);
  std::uint16_t DataUltimoEvento();

  // Our additions, free to change: span reads, accessors for callers and the
  // reason of the last failure. Everything above is fixed by files and callers.

  // Span reads for loaders and exporters: up to `count` records from record
  // `first` on, in one read; the number read (fewer at the end of the file),
  // -1 on a read error. The position moves past the last record read.
  int readRecords(int first, int count, std::vector<TRegistroLP>& records);
  int readDayRecords(int first, int count, std::vector<TRegistroDia>& records);
  int readRawRecords(int first, int count, std::vector<unsigned char>& bytes);

  // The loaded events list and header (empty / null before LoadHeader).
  const std::vector<TEvento>& events() const { return events_; }
  int eventCount() const { return static_cast<int>(events_.size()); }
  bool eventsModified() const { return modified_; }
  bool headerLoaded() const { return headerValid_; }
  unsigned char* header() { return header_.get(); }  // 1000 bytes, once loaded

  // Why the last failing operation failed, naming the file ("" after a success).
  const std::string& errorText() const { return error_; }

 private:
  bool fail(std::string text);
  bool requireOpen();
  int currentRecord() const;
  int recordsOnDisk() const;
  bool pastEnd(std::int64_t bytes) const;
  std::string readFailureReason(std::int64_t bytes) const;
  bool readAt(void* target, std::size_t bytes);
  bool writeAt(const void* source, std::size_t bytes);
  bool readDay(int i, std::uint16_t& day);
  bool moveRecords(int from, int to, int count);
  std::string overflowFilePath() const;
  void dropHeader();

  platform::File file_;
  std::unique_ptr<unsigned char[]> header_;
  std::vector<TEvento> events_;  // capacity kMaxEvents once loaded
  bool headerValid_ = false;
  std::string headerPath_;  // the file the header was loaded from
  bool eventsLoaded_ = false;
  bool modified_ = false;
  std::string error_;
};

}  // namespace store
