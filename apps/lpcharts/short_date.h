#pragma once
// Dates in the user's short date format ("dd/MM/yyyy", "d/M/yy", "yyyy-MM-dd"):
// the pattern gives the order of day, month and year; any one non-digit
// separates the typed parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lpcharts {

std::string shortDateText(std::uint16_t day, std::string_view pattern);

// The day number of a typed date; a year of one or two digits is read as the
// store's calendar reads it (00-49 are 2000-2049). nullopt for a text that is no
// real date between 31/12/1899 and 04/06/2079.
std::optional<std::uint16_t> readShortDate(std::string_view text, std::string_view pattern);

}  // namespace lpcharts
