#pragma once
// Dates typed in full, as D/M/YYYY, read in the real calendar. The store's own
// calendar (calendar.h) keeps a 29 February 1900, so the day numbers of the two
// differ before 1 March 1900; people typing a date expect the real one.
#include <cstdint>
#include <optional>
#include <string_view>

namespace store {

struct FullDate {
  int day = 0;
  int month = 0;
  int year = 0;
  std::uint16_t dayNumber = 0;  // the day number
};

// How to type one, for messages about a date that was refused.
inline constexpr const char* kFullDateForm = "use DD/MM/AAAA, de 31/12/1899 a 04/06/2079";

// The day number of a real date; nullopt for a date that does not exist or that
// falls outside 31/12/1899 (day 1) to 04/06/2079 (day 65535).
std::optional<std::uint16_t> dayNumberOfDate(int dayOfMonth, int monthNumber, int yearNumber);

// One or two digits for the day and the month and four for the year, separated
// by "/" and nothing else around; nullopt for other texts and as dayNumberOfDate.
std::optional<FullDate> parseFullDate(std::string_view text);

}  // namespace store
