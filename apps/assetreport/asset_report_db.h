#pragma once
// The report held in memory: an ordered list of items, each an asset with its
// chart picture and the analyst's notes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/assetreport/report_picture.h"

namespace assetreport {

// Trend values; any other stored value is kept as read and printed without a mark.
inline constexpr std::int32_t kNoTrend = -1;
inline constexpr std::int32_t kTrendCount = 4;  // 0 "Igual", 1 "Alta", 2 "Baixa", 3 "Indefinida"

// Texts are UTF-8; the comment's lines each end with CR LF.
class TItemAssetReport {
 public:
  ReportPicture Grafico;
  std::string CodAtivo;
  std::string NomeAtivo;
  std::string Suporte;
  std::string Resistencia;
  std::string Comentario;
  std::int32_t Tendencia = 0;

  friend bool operator==(const TItemAssetReport&, const TItemAssetReport&) = default;
};

class TAssetReportDB {
 public:
  std::size_t Count() const { return items_.size(); }
  TItemAssetReport& Items(std::size_t index) { return items_.at(index); }
  const TItemAssetReport& Items(std::size_t index) const { return items_.at(index); }
  void Add(TItemAssetReport item) { items_.push_back(std::move(item)); }
  void Delete(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void Clear() { items_.clear(); }

  // Our addition: iteration for the writers.
  const std::vector<TItemAssetReport>& items() const { return items_; }

  friend bool operator==(const TAssetReportDB&, const TAssetReportDB&) = default;

 private:
  std::vector<TItemAssetReport> items_;
};

}  // namespace assetreport
