#pragma once
// The one line that tells the user what an export wrote: the rows, and the codes
// whose LP file was not found (their columns are empty, which is easy to miss).
#include <string>

#include "apps/lpbulk/bulk_export.h"

namespace lpbulk {

std::string reportLine(const BulkExportSummary& summary);

}  // namespace lpbulk
