#pragma once
// The one line that tells the user what an export wrote: the rows, the codes
// whose LP file was not found and those whose file could not be read, with why
// (their columns are empty, which is easy to miss).
#include <string>

#include "apps/lpbulk/bulk_export.h"

namespace lpbulk {

// `destination`, when given, follows the rows: "em tabela.txt", "na saída padrão".
std::string reportLine(const BulkExportSummary& summary, const std::string& destination = {});

}  // namespace lpbulk
