#pragma once
// Day numbers: unsigned 16-bit counts of days after 30 December 1899 (36526 is
// 1 January 2000, 65535 is 4 June 2079). The store's own calendar counts 1900 as
// a leap year, so it agrees with the real one from day 61 (1 March 1900) on.
// Weekdays: 0 = Monday ... 6 = Sunday; a business day is a weekday below 5.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Years 0-49 mean 2000-2049 and 50-99 mean 1950-1999. Day and month are not
// validated (31 February gives 3 March); the count wraps to 16 bits.
std::uint16_t CodificaData(std::uint16_t day, std::uint16_t month, std::uint16_t year);
void DecodificaData(std::uint16_t data, std::uint16_t& day, std::uint16_t& month, std::uint16_t& year);
// The platform's date-time value of the day (its integer part is the day number).
double DataParaDateTime(std::uint16_t data);

int DiaDaSemana(std::uint16_t data);
bool DiaUtil(std::uint16_t data);
std::uint16_t SegundaDaSemana(std::uint16_t data);
// Weekends go back to their Friday; business days stay.
std::uint16_t DiaUtilAnterior(std::uint16_t data);
std::uint16_t PrimeiroDiaUtilDoMes(std::uint16_t data);
std::uint16_t PrimeiroDiaUtilDoMesSeguinte(std::uint16_t data);
int MesDoDia(std::uint16_t data);

// "d/m/y" with three integer parts (y as for CodificaData); 0 for anything else,
// including texts longer than 12 characters and dates outside 1..65535.
std::uint16_t TextoParaData(std::string_view text);

// Business days after `a` up to and including `b`, less the holidays of
// FERIADOS.DAT that fall on business days in that span; 0 when b is before a.
int DiasUteisEntre(std::uint16_t a, std::uint16_t b);

// Local time as hour x 100 + minute.
int HoraMinutoAtual();

// The holiday list, read from "FERIADOS.DAT" (any letter case) in the current
// directory, else in the suite's configuration folder, on first need and never
// again. A missing file means no holidays.
struct Holidays {
  bool loaded = false;  // set by the first load, even when the file is missing
  bool fileFound = false;
  std::string error;                // why a file that is there could not be read
  std::vector<std::uint16_t> days;  // at most 100, ascending, without repeats
};
const Holidays& holidays();
// The list of a FERIADOS.DAT text: one day number a line, blanks around it
// allowed; other lines are skipped, and only the first 100 days read count.
Holidays parseHolidays(std::string_view text);
// Forgets the list, so that the next need reads the file again.
void forgetHolidays();

// Start-up: Hoje and HojeDiaUtil from the local date, and the month labels
// (market letters F, G, H, ... when `marketLetters`, else "Ja", "Fv", ...).
void initCalendar(bool marketLetters);
// Recomputes Hoje and HojeDiaUtil (a clock that crosses midnight).
void updateToday();

}  // namespace store
