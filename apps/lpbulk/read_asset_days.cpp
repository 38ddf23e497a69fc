#include "apps/lpbulk/read_asset_days.h"

#include <algorithm>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace lpbulk {
namespace {

// The first record dated on or after `day` (NumRegistros + 1 when none is).
int firstRecordFrom(store::TArquivoDeSerie& file, std::uint16_t day) {
  int lo = 1;
  int hi = file.NumRegistros + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (file.DiaDoRegistro(mid) < day) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

bool readAssetDays(const std::string& path, std::span<const std::uint16_t> days, std::span<const ValueItem> items,
                   std::span<float> values, std::span<std::uint8_t> present, std::string& error) {
  std::fill(present.begin(), present.end(), std::uint8_t{0});
  store::TArquivoDeSerie file;
  file.AbreArquivo(path, store::TArquivoDeSerie::Access::ReadOnly);
  if (!file.Aberto) {
    error = file.errorText();
    return false;
  }
  if (days.empty()) {
    file.FechaArquivo();
    return true;
  }
  // Files hold business days only, as a rule: one span of that many records
  // covers the run; weekend records or a broken order just cost further reads.
  const int span = static_cast<int>(days.size());
  std::vector<store::TRegistroLP> records;
  std::size_t d = 0;
  for (int next = firstRecordFrom(file, days.front()); d < days.size();) {
    const int read = file.readRecords(next, span, records);
    if (read <= 0) break;  // end of file; an unreadable span leaves its days empty
    next += read;
    for (const auto& record : records) {
      while (d < days.size() && days[d] < record.Data) ++d;
      if (d == days.size()) break;
      if (days[d] != record.Data) continue;
      present[d] = 1;
      for (std::size_t k = 0; k < items.size(); ++k) values[d * items.size() + k] = itemValue(record, items[k]);
      ++d;
    }
  }
  file.FechaArquivo();
  return true;
}

}  // namespace lpbulk
