#pragma once
// A price series read from an LP file: a calendar of business days (Monday to
// Friday, holidays as items without a quote), optionally indexed by another LP
// file, folded into weekly or monthly bars and cleared of days without a quote.
// Loaded by Carrega, freed by the matching Libera.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/series/parametros_da_serie.h"
#include "store/series/serie_abstrata.h"
#include "store/series/series_items.h"

namespace store {

class TArquivoDeSerie;

// Why the last acquisition left the series without (all of) its data.
enum class LoadFailure {
  None,
  MissingFiles,    // asked for through DownloadLP; Pendente until they arrive
  FileNotOpened,   // a beep sounded; the series is empty
  ReadError,       // the series is empty
  IndexingFailed,  // the indexer did not open or had no value: the items stay daily and unindexed
};

struct SeriesStatistics {
  int firstValid = 1;
  int lastValid = 0;  // 0 when no item has a quote
  double highest = 0;
  double lowest = 0;
  double highestVolume = 0;
  double lastClose = 0;
};

class TSerieLP : public TSerieAbstrata {
 public:
  // An empty name makes the name the display name (cut to 15 characters).
  TSerieLP(std::string_view name, const ParametrosDaSerie& parameters);
  // Reads the name and the parameters; the series is not loaded.
  explicit TSerieLP(Stream& stream);

  // Raises EStoreError, writing nothing, when a path does not fit its field.
  void Store(Stream& stream) const override;
  // 26: a pending series whose files arrived loads; 30: an acquired series loads again.
  void TrataIMsg(std::uint32_t message) override;

  // Raises "Série ... não tem nenhum valor" when no valid item has a close.
  double Media() const override;
  // False when the series did not load completely; lastFailure and errorText tell why.
  bool Carrega() override;
  bool Libera() override;
  int NumItens() const override { return items_.count(); }
  const TRegistroDia* Item(int i) const override;
  std::string NomeDaPeriodicidade() const override;
  std::string Descricao() const override;
  int UltimoIndice() const override { return NumItens(); }
  // A daily item is written back with its prices divided by its indexing factor;
  // an item that lost its quote to indexing has no factor and is not written.
  bool AlteraDia(int i, const TRegistroDia& record, bool write) override;
  bool MultiplicaPeriodo(int a, int b, double factor) override;
  double FatorDoIndexador(double dateTime) const override;
  bool PrimeiroValido(int& first) const override;
  bool Pronta() const override { return true; }
  void IniciaRotulos() override;
  bool ProximoRotulo(int& position, std::string& label) override;
  std::string CodigoDaPeriodicidade() const override;
  int MinutosPorBarra() const override { return 1; }
  std::string NomeDoAtivo() const override { return assetCode_; }
  std::string NomeDeExibicao() const override { return displayName_; }
  std::uint16_t IdDoAtivo() const override { return 0; }
  int EstadoDoAtivo() const override { return -1; }

  // The bar cursor and the price stream of the indicators.
  virtual void Avanca();
  virtual void Reinicia();
  // The item at the cursor (nullptr without items); sets PrecoAtual by phase:
  // open, low, high, close, close and then the next bar.
  virtual const TRegistroDia* ProximoPreco();
  virtual double PrecoAtual() const { return currentPrice_; }
  virtual int FaseAtual() const { return phase_; }
  virtual SeriesStatistics Estatisticas() const;
  int Cursor() const { return cursor_; }

  // The number of leading items dated on or before `day`.
  int IndiceDoDia(std::uint16_t day) const;

  bool Pendente() const { return pending_; }
  int Periodo() const { return period_; }  // business days per item: 1, 5 or 22

  // Our additions, free to change: state that callers and tests read.
  // New parameters in place: the data is freed and, when acquired, loaded again.
  void reconfigure(const ParametrosDaSerie& parameters);
  const ParametrosDaSerie& parameters() const { return parameters_; }
  float factor(int i) const;  // the indexing factor of item i
  bool barsEnded() const { return ended_; }
  double volumeBalance() const { return volumeBalance_; }
  const std::string& indexerCode() const { return indexerCode_; }
  bool loaded() const { return loaded_; }
  bool indexed() const { return indexed_; }
  LoadFailure lastFailure() const { return lastFailure_; }
  double referenceValue() const { return referenceValue_; }
  const std::string& loadedFile() const { return loadedFile_; }

 private:
  void setNames();
  bool acquire();
  bool load();
  bool failLoad(LoadFailure failure, std::string reason);
  bool index();
  void freeData();
  int capacity() const;
  bool writeItem(TArquivoDeSerie& file, int i);

  ParametrosDaSerie parameters_;
  bool followsDisplayName_ = false;  // Nome follows the display name
  std::string assetCode_;
  std::string indexerCode_;
  std::string displayName_;

  SeriesItems items_;
  int period_ = 1;
  bool pending_ = false;
  bool loaded_ = false;
  bool indexed_ = false;
  LoadFailure lastFailure_ = LoadFailure::None;
  double referenceValue_ = 0;
  std::string loadedFile_;

  int labelCursor_ = 1;
  int lastLabelMonth_ = 0;

  int cursor_ = 0;
  int phase_ = 0;
  double currentPrice_ = 0;
  bool ended_ = false;
  double volumeBalance_ = 0;
  double previousClose_ = 0;
};

}  // namespace store
