/*
 * Runs the editor's series export and import from lptool. Export opens the LP file read-only,
 * loads its header and gives the editor's exporter a view set to nominal or not. Import goes
 * straight to the editor's importer and prints its summary only when the outcome is Done.
 */
#include "tools/lptool/series_transfer_commands.h"

#include "editor/series_transfer.h"
#include "store/arquivo_de_serie.h"

namespace lptool {

bool exportSeriesFile(const std::string& lpFile, const std::string& output, bool nominal, std::string& error) {
  store::TArquivoDeSerie file;
  file.AbreArquivo(lpFile, store::TArquivoDeSerie::Access::ReadOnly);
  if (!file.Aberto || !file.LoadHeader()) {
    error = file.errorText();
    return false;
  }
  store::editor::SeriesView view(file);
  view.setNominal(nominal);
  const auto outcome = store::editor::exportSeries(view, output, {}, error);
  // The file is closed whatever the export's outcome, before that outcome becomes the return
  // value.
  file.FechaArquivo();
  return outcome == store::editor::Outcome::Done;
}

bool importSeriesFile(const std::string& textFile, const std::string& lpFile, std::ostream& out, std::string& error) {
  store::editor::ImportSummary summary;
  if (store::editor::importSeries(textFile, lpFile, {}, summary, error) != store::editor::Outcome::Done) return false;
  out << store::editor::summaryText(summary) << "\n";
  return true;
}

}  // namespace lptool
