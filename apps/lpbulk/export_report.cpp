#include "apps/lpbulk/export_report.h"

namespace lpbulk {
namespace {

// A wrong directory leaves every code without a file: name a few, count the rest.
constexpr std::size_t kCodesNamed = 5;

}  // namespace

std::string reportLine(const BulkExportSummary& summary, const std::string& destination) {
  std::string line = std::to_string(summary.dataRows) +
                     (summary.dataRows == 1 ? " linha de dados gravada" : " linhas de dados gravadas") +
                     (destination.empty() ? "" : " " + destination) + ".";
  const auto& missing = summary.assetsWithoutFile;
  if (!missing.empty()) {
    line += missing.size() == 1 ? " Sem arquivo LP: " : " Sem arquivo LP (" + std::to_string(missing.size()) + "): ";
    for (std::size_t i = 0; i < missing.size() && i < kCodesNamed; ++i) line += (i ? ", " : "") + missing[i];
    if (missing.size() > kCodesNamed) line += " e mais " + std::to_string(missing.size() - kCodesNamed);
    line += ".";
  }
  // The file is there, so the user needs the reason to put it right.
  const auto& unreadable = summary.unreadableAssets;
  if (!unreadable.empty()) {
    line += unreadable.size() == 1 ? " Arquivo LP ilegível: "
                                   : " Arquivos LP ilegíveis (" + std::to_string(unreadable.size()) + "): ";
    for (std::size_t i = 0; i < unreadable.size() && i < kCodesNamed; ++i)
      line += (i ? "; " : "") + unreadable[i].code + " (" + unreadable[i].reason + ")";
    if (unreadable.size() > kCodesNamed) line += " e mais " + std::to_string(unreadable.size() - kCodesNamed);
    line += ".";
  }
  return line;
}

}  // namespace lpbulk
