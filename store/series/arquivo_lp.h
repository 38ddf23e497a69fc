#pragma once
// One LP series read property by property, as the spreadsheet export reads it:
// set Ativo (and optionally Diretorio, Indexador and the options), AbreSerie,
// then move with Posicao or Data and read the values of the current item.
#include <memory>
#include <string>
#include <string_view>

#include "store/series/serie_lp.h"

namespace store {

class TArquivoLP {
 public:
  TArquivoLP();  // Diretorio starts as DiretorioLP
  ~TArquivoLP();
  TArquivoLP(const TArquivoLP&) = delete;
  TArquivoLP& operator=(const TArquivoLP&) = delete;

  // Directory for bare asset names; a "/" is appended when missing.
  const std::string& Diretorio() const { return diretorio_; }
  void setDiretorio(std::string_view diretorio);
  // Asset name or path, kept in lower case; the file opened is the one named as
  // given, its name matched without regard to case only when that is absent.
  const std::string& Ativo() const { return ativo_; }
  void setAtivo(std::string_view ativo);
  // Indexer name or path, kept in lower case; empty for none.
  const std::string& Indexador() const { return indexador_; }
  void setIndexador(std::string_view indexador);

  bool TiraFeriados = false;
  bool DividePeloIndexador = false;
  bool SerieSemanal = false;
  int MaxRecs = 0;  // items asked for; 0 or less: as many as the file has records

  // Loads the series. Raises EStoreError for an empty Ativo, a missing series or
  // indexer file (saying when a folder was named), a read error, or an indexing
  // that failed (naming both series).
  // A file that exists but does not open leaves the series empty after a beep.
  void AbreSerie();

  int NumRecs() const { return serie_ ? serie_->NumItens() : 0; }
  int Posicao() const { return posicao_; }
  // Raises "Posicao deve ser >= 1" or "Leitura após final do arquivo" outside the items.
  void setPosicao(int posicao);
  // The current item's day number; 0 without a series or for an item without a quote.
  double Data() const;
  // Moves to the last item not after that date; a date before the first item moves nothing.
  void setData(double data);

  // The current item's values, 0 for an item without a quote. Without a current
  // item they raise "Nenhum ativo especificado" or "Erro na abertura do arquivo ...".
  double Fechamento() const;
  double Abertura() const;
  double Maximo() const;
  double Minimo() const;
  double Volume() const;
  double NumNeg() const;
  double CtAbe() const { return Volume(); }  // open contracts, for futures
  double CtNeg() const { return NumNeg(); }  // contracts traded

  // Our additions, free to change: the loaded series for callers that need more than the values.
  const TSerieLP* Serie() const { return serie_.get(); }

 private:
  std::string pathOf(const std::string& name) const;
  std::string existingFile(const std::string& name, const char* role) const;
  const TRegistroDia& currentItem() const;
  double valueOf(float TRegistroDia::*field) const;

  std::string diretorio_;
  std::string ativo_;
  std::string indexador_;

  // Ours: the names as the caller gave them, which the paths are built from.
  std::string assetAsGiven_;
  std::string indexerAsGiven_;
  std::unique_ptr<TSerieLP> serie_;
  int posicao_ = 0;
};

// The asset code of an asset name or path: its file name in upper case, cut before the first ".".
std::string assetCodeOfName(std::string_view ativo);

}  // namespace store
