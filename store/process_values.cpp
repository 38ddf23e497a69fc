#include "store/process_values.h"

namespace store {

std::string DiretorioLP;
std::string ChaveDoPrograma;
std::uint16_t Hoje = 0;
bool HojeDiaUtil = false;
bool VirgulaDecimal = false;
// monthLabels starts as a copy of kDefaultMonthLabels and, being non-const, can be replaced while
// the program runs.
std::array<std::string, 12> monthLabels = [] {
  std::array<std::string, 12> labels;
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = kDefaultMonthLabels[i];
  return labels;
}();

}  // namespace store
