#pragma once
// What a choice of series gives its callers, without widgets: the dialog and the
// command lines build each series' parameters and run the closing checks here,
// so that both accept and refuse the same lists with the same texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "apps/multiserie/multichart_list_file.h"
#include "apps/multiserie/program_build.h"
#include "store/series/parametros_da_serie.h"

namespace multiserie {

// The parameters of series i (0-based) of the list, paths whole; DiaInicial stays
// 0. Raises store::EStoreError for an index outside the list.
store::ParametrosDaSerie seriesDefinition(const MultichartList& list, std::size_t i);

// The file name of a series path without its folders and without everything from its first ".".
std::string seriesName(std::string_view path);

// Where the user has to look when a check fails.
enum class ChoiceField { SeriesList, Indexer };

struct ChoiceProblem {
  std::string message;
  ChoiceField field = ChoiceField::SeriesList;
  bool beep = false;
};

// The checks a choice passes before it is loaded: a list that is not empty, every
// series file there, and when indexed an indexer named and there. The first that
// fails, with the build's text; nullopt when all pass.
std::optional<ChoiceProblem> closingProblem(const MultichartList& list, ProgramBuild build);

}  // namespace multiserie
