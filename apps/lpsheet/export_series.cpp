/*
 * Serves both exports. checkSeriesCount guards the list's size, createSeries builds one TArquivoLP
 * per entry configured from the request, and loadSeries opens a series and turns a recorded load
 * failure into an ESheetExportError with the series' own error text.
 */
#include "apps/lpsheet/export_series.h"

#include "apps/lpsheet/export_error.h"
#include "store/series/arquivo_lp.h"
#include "store/series/serie_lp.h"

namespace lpsheet {

void checkSeriesCount(const SheetExportRequest& request) {
  if (request.series.empty()) throw ESheetExportError("Nenhuma série selecionada");
  // 1000 entries pass and 1001 are refused.
  if (request.series.size() > kMaxSeries) throw ESheetExportError("Máximo de 1000 séries");
}

std::vector<std::unique_ptr<store::TArquivoLP>> createSeries(const SheetExportRequest& request, int maxRecs) {
  std::vector<std::unique_ptr<store::TArquivoLP>> series;
  series.reserve(request.series.size());
  for (const std::string& entry : request.series) {
    auto component = std::make_unique<store::TArquivoLP>();
    component->setAtivo(entry);
    component->setIndexador(request.indexer);
    component->TiraFeriados = request.removeHolidays;
    // Any periodicity other than kWeekly loads daily bars.
    component->SerieSemanal = request.periodicity == kWeekly;
    component->MaxRecs = maxRecs;
    series.push_back(std::move(component));
  }
  return series;
}

void loadSeries(store::TArquivoLP& component) {
  component.AbreSerie();
  const store::TSerieLP* loaded = component.Serie();
  // A null Serie() after AbreSerie raises nothing here.
  if (loaded && loaded->lastFailure() != store::LoadFailure::None) throw ESheetExportError(loaded->errorText());
}

}  // namespace lpsheet
