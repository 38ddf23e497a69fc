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
void CheckSeriesCount(const SheetExportRequest& request);

// One configured, not yet loaded TArquivoLP per entry of the request.
std::vector<std::unique_ptr<store::TArquivoLP>> CreateSeries(const SheetExportRequest& request, int maxRecs);

}  // namespace lpsheet
