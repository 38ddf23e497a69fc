/*
 * Turns a MultichartList into what loading needs: the parameters of one series, its short name and
 * the first reason the choice cannot be loaded. The checks run in a fixed order, so the message
 * always names the earliest failure.
 */
#include "apps/multiserie/series_choice.h"

#include <filesystem>

#include "platform/paths.h"
#include "store/store_error.h"

namespace multiserie {
namespace {

bool isExistingFile(const std::string& path) {
  // The path is looked up without regard to case and must then be a regular file; the error_code
  // form keeps a failing check from throwing.
  const auto found = platform::findCaseInsensitive(path);
  std::error_code ec;
  return found && std::filesystem::is_regular_file(*found, ec);
}

}  // namespace

store::ParametrosDaSerie seriesDefinition(const MultichartList& list, std::size_t i) {
  if (i >= list.series.size())
    throw store::EStoreError("Série " + std::to_string(i) + " fora da lista de " + std::to_string(list.series.size()) +
                             " séries");
  store::ParametrosDaSerie parameters;
  parameters.Arquivo = list.series[i];
  parameters.ArquivoIndexador = list.indexer;
  parameters.NumDias = list.periods;
  parameters.Periodicidade = list.weekly ? store::kWeekly : store::kDaily;
  parameters.UsaIndexador = list.indexed;
  parameters.TiraFeriados = list.removeHolidays;
  parameters.DividePeloIndexador = list.divideByIndexer;
  return parameters;
}

std::string seriesName(std::string_view path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // Example: /a/PETR4.D.LP gives PETR4, and a name with no "." stays whole.
  return name.substr(0, name.find('.'));
}

std::optional<ChoiceProblem> closingProblem(const MultichartList& list, ProgramBuild build) {
  // An empty list is the only failure that does not beep.
  if (list.series.empty()) return ChoiceProblem{"Nenhuma série selecionada", ChoiceField::SeriesList, false};
  for (const std::string& path : list.series)
    if (!isExistingFile(path))
      return ChoiceProblem{"Arquivo de série " + path + " inexistente", ChoiceField::SeriesList, true};
  // The indexer is checked only for an indexed chart.
  if (!list.indexed) return std::nullopt;
  if (list.indexer.empty())
    return ChoiceProblem{build == ProgramBuild::Lpsheet ? "Especifique um indexador ou marque não indexadas"
                                                        : "Especifique um indexador ou retire a marca do checkbox",
                         ChoiceField::Indexer, true};
  if (!isExistingFile(list.indexer))
    return ChoiceProblem{"Arquivo de indexador " + list.indexer + " inexistente", ChoiceField::Indexer, true};
  return std::nullopt;
}

}  // namespace multiserie
