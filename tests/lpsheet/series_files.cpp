/*
 * Gives each test a temporary folder for LP files and pins the store's "today" to noon on a
 * January 2004 day, the 8th by default; the destructor restores the machine clock.
 */
#include "tests/lpsheet/series_files.h"

#include "platform/clock.h"
#include "store/calendar.h"

namespace lptest {

std::uint16_t jan2004(int day) { return store::CodificaData(static_cast<std::uint16_t>(day), 1, 2004); }

SeriesFiles::SeriesFiles() { setToday(8); }

SeriesFiles::~SeriesFiles() {
  platform::setClockSource({});
  store::updateToday();
}

void SeriesFiles::setToday(int dayOfJanuary2004) {
  platform::setClockSource([dayOfJanuary2004] {
    platform::LocalDateTime now;
    now.year = 2004;
    now.month = 1;
    now.day = dayOfJanuary2004;
    now.hour = 12;
    return now;
  });
  store::updateToday();
}

std::string SeriesFiles::lp(const std::string& name, const std::vector<store::TRegistroLP>& records) {
  return writeLp(dir / name, LpContent(records)).string();
}

}  // namespace lptest
