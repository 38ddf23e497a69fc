#pragma once
// LP files for the chart tests: a few weeks of quotes whose closes the tests can
// compute from, and the values a chart of them must show.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/lp_records.h"

namespace lptest {

// Monday 1 January 2024.
inline constexpr std::uint16_t kChartMonday = 45292;

// `weeks` weeks of business days from kChartMonday; closes start at `firstClose`
// and rise by `step` each day.
std::vector<store::TRegistroLP> chartQuotes(int weeks, float firstClose, float step);

// The values text of a chart of these series, each rescaled by its own base
// (the average close, or the close on `baseDay` when it is not 0), as a reader
// that knows nothing of the chart computes it.
std::string expectedValues(const std::vector<std::pair<std::string, std::vector<store::TRegistroLP>>>& series,
                           std::uint16_t baseDay = 0);

}  // namespace lptest
