#include "apps/lpbulk/export_report.h"

namespace lpbulk {
namespace {

// A wrong directory leaves every code without a file: name a few, count the rest.
constexpr std::size_t kCodesNamed = 5;

}  // namespace

std::string reportLine(const BulkExportSummary& summary) {
  std::string line = std::to_string(summary.dataRows) +
                     (summary.dataRows == 1 ? " linha de dados gravada." : " linhas de dados gravadas.");
  const auto& missing = summary.assetsWithoutFile;
  if (missing.empty()) return line;
  line += missing.size() == 1 ? " Sem arquivo LP: " : " Sem arquivo LP (" + std::to_string(missing.size()) + "): ";
  for (std::size_t i = 0; i < missing.size() && i < kCodesNamed; ++i) line += (i ? ", " : "") + missing[i];
  if (missing.size() > kCodesNamed) line += " e mais " + std::to_string(missing.size() - kCodesNamed);
  return line + ".";
}

}  // namespace lpbulk
