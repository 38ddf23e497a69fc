#include "store/series/record_window.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace store {
namespace {

// The last record usually qualifies: read it alone, then widen the blocks.
constexpr int kFirstBlock = 1;
constexpr int kSecondBlock = 64;
constexpr int kLargestBlock = 4096;

}  // namespace

int lastRecordWhere(TArquivoDeSerie& file, int upTo, const std::function<bool(const TRegistroDia&)>& accepts,
                    TRegistroDia& found) {
  std::vector<TRegistroDia> block;
  int size = kFirstBlock;
  for (int end = upTo; end >= 1;) {
    const int start = std::max(1, end - size + 1);
    const int readCount = file.readDayRecords(start, end - start + 1, block);
    if (readCount < 0) return -1;
    for (int k = readCount - 1; k >= 0; --k) {
      if (!accepts(block[static_cast<std::size_t>(k)])) continue;
      found = block[static_cast<std::size_t>(k)];
      return start + k;
    }
    end = start - 1;
    size = std::min(kLargestBlock, size == kFirstBlock ? kSecondBlock : size * 2);
  }
  return 0;
}

std::span<const TRegistroDia> readRecordsFrom(TArquivoDeSerie& file, std::uint16_t day, int last, std::uint16_t lastDay,
                                              int& first) {
  // Kept between loads: a fresh buffer of a long series' size would be mapped,
  // and page-faulted, anew on every load.
  static thread_local std::vector<TRegistroDia> records;
  // At most one record per day after `day`, so the one on or before it is no
  // further back than this.
  first = lastDay <= day ? last : std::max(1, last - (lastDay - day));
  if (file.readDayRecords(first, last - first + 1, records) < 0) {
    first = -1;
    return {};
  }
  const auto after =
      std::find_if(records.begin(), records.end(), [day](const TRegistroDia& r) { return r.Data > day; });
  if (after == records.begin()) return records;
  const auto since = std::prev(after);
  first += static_cast<int>(since - records.begin());
  return {since, records.end()};
}

}  // namespace store
