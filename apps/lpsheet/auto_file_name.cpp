#include "auto_file_name.h"

#include "store/calendar.h"
#include "store/process_values.h"

namespace lpsheet {
namespace {

void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string AutoFileName(std::string_view extension) {
  std::uint16_t d, m, y;
  store::DecodificaData(store::Hoje, d, m, y);
  std::string name;
  appendTwoDigits(name, d);
  name += '-';
  appendTwoDigits(name, m);
  name += '-';
  appendTwoDigits(name, y % 100);
  name += '.';
  name += extension;
  return name;
}

}  // namespace lpsheet
