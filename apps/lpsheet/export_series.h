#pragma once
// The series objects of one export, configured from the request as both exports
// load them.
#include <memory>
#include <vector>

#include "apps/lpsheet/export_request.h"

namespace store {
class TArquivoLP;
}

namespace lpsheet {

inline constexpr int kMaxSeries = 1000;

// Refuses an empty list and one of more than kMaxSeries entries.
void checkSeriesCount(const SheetExportRequest& request);

// One configured, not yet loaded TArquivoLP per entry of the request.
std::vector<std::unique_ptr<store::TArquivoLP>> createSeries(const SheetExportRequest& request, int maxRecs);

// Loads one series for an export. Beyond the store's own errors, a file that is
// there but could not be read (not an LP file, a folder, cut short by a writer)
// stops the export naming it and the reason, instead of exporting it as empty.
void loadSeries(store::TArquivoLP& component);

}  // namespace lpsheet
