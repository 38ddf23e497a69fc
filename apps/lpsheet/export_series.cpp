#include "apps/lpsheet/export_series.h"

#include "apps/lpsheet/export_error.h"
#include "store/series/arquivo_lp.h"
#include "store/series/serie_lp.h"

namespace lpsheet {

void CheckSeriesCount(const SheetExportRequest& request) {
  if (request.series.empty()) throw ESheetExportError("Nenhuma série selecionada");
  if (request.series.size() > kMaxSeries) throw ESheetExportError("Máximo de 1000 séries");
}

std::vector<std::unique_ptr<store::TArquivoLP>> CreateSeries(const SheetExportRequest& request, int maxRecs) {
  std::vector<std::unique_ptr<store::TArquivoLP>> series;
  series.reserve(request.series.size());
  for (const std::string& entry : request.series) {
    auto serie = std::make_unique<store::TArquivoLP>();
    serie->setAtivo(entry);
    serie->setIndexador(request.indexer);
    serie->TiraFeriados = request.removeHolidays;
    serie->SerieSemanal = request.periodicity == kWeekly;
    serie->MaxRecs = maxRecs;
    series.push_back(std::move(serie));
  }
  return series;
}

void LoadSeries(store::TArquivoLP& serie) {
  serie.AbreSerie();
  const store::TSerieLP* loaded = serie.Serie();
  if (loaded && loaded->lastFailure() != store::LoadFailure::None) throw ESheetExportError(loaded->errorText());
}

}  // namespace lpsheet
