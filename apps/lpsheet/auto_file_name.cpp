/*
 * Builds the automatic name from the store's current day, Hoje. For example, 5 March 2024 with
 * "xls" gives "05-03-24.xls".
 */
#include "apps/lpsheet/auto_file_name.h"

#include "store/calendar.h"
#include "store/day_number_text.h"
#include "store/process_values.h"

namespace lpsheet {

std::string AutoFileName(std::string_view extension) {
  std::uint16_t d, m, y;
  store::DecodificaData(store::Hoje, d, m, y);
  return store::twoDigits(d) + '-' + store::twoDigits(m) + '-' + store::twoDigits(y % 100) + '.' +
         std::string(extension);
}

}  // namespace lpsheet
