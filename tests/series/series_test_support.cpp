/*
 * Helpers and a fixture for the series tests: free functions build runs of business days and quote
 * records and read back an item list's dates and Valido flags, while SeriesTest swaps the
 * platform's dialogs, clipboard, clock and LP downloader for test doubles. SetUp installs the
 * doubles, empties the shared notification queue and restarts object Ids, and TearDown puts the
 * clock, file faults and downloader back so later tests see the real ones.
 */
#include "tests/series/series_test_support.h"

#include "platform/clock.h"
#include "platform/file.h"
#include "store/calendar.h"
#include "store/series/download_lp.h"
#include "store/series/imsg_queue.h"
#include "store/series/serie_abstrata.h"
#include "store/series/w_object.h"

namespace lptest {

// Walks forward one day at a time until `count` days pass DiaUtil, so a count of zero or less
// returns an empty vector.
std::vector<std::uint16_t> businessDays(std::uint16_t first, int count) {
  std::vector<std::uint16_t> days;
  for (std::uint16_t d = first; static_cast<int>(days.size()) < count; ++d)
    if (store::DiaUtil(d)) days.push_back(d);
  return days;
}

store::TRegistroLP quote(std::uint16_t day, float close, float volume, std::uint16_t trades) {
  // Arguments after the day are open, high, low, close, volume and trades, so a close of 10 gives
  // 9, 11, 8, 10.
  return lpDay(day, close - 1, close + 1, close - 2, close, volume, trades);
}

std::vector<store::TRegistroLP> quotes(const std::vector<std::uint16_t>& days) {
  std::vector<store::TRegistroLP> records;
  // The close grows with the records already built: three days get closes 10, 11 and 12.
  for (const auto d : days) records.push_back(quote(d, 10.0f + static_cast<float>(records.size())));
  return records;
}

std::vector<std::uint16_t> itemDates(const store::TSerieAbstrata& series) {
  std::vector<std::uint16_t> dates;
  // Items are numbered from 1 up to NumItens inclusive.
  for (int i = 1; i <= series.NumItens(); ++i) dates.push_back(series.Item(i)->Data);
  return dates;
}

std::vector<int> itemValid(const store::TSerieAbstrata& series) {
  std::vector<int> valid;
  for (int i = 1; i <= series.NumItens(); ++i) valid.push_back(series.Item(i)->Valido);
  return valid;
}

void SeriesTest::SetUp() {
  platform::setDialogs(&dialogs);
  platform::setClipboard(&clipboard);
  // Each name the store asks to download is recorded in `downloads` instead of being fetched.
  store::setLpDownloader([this](const std::string& name) { downloads.push_back(name); });
  store::IMsgQueue().clear();
  store::resetObjectIds();
  setToday(2000, 6, 1);
}

void SeriesTest::TearDown() {
  platform::FileFaults::clear();
  platform::setClockSource({});
  // Runs after the clock source is cleared, so the store's "today" comes back from the real clock.
  store::updateToday();
  store::setLpDownloader({});
  platform::setClipboard(nullptr);
  platform::setDialogs(nullptr);
}

std::string SeriesTest::writeSeries(const std::string& name, const std::vector<store::TRegistroLP>& records) {
  return writeLp(dir / (name + ".LP"), LpContent(records)).string();
}

void SeriesTest::setToday(int year, int month, int day) {
  // Every read of the clock answers noon of the given day; the values are captured by copy.
  platform::setClockSource([=] {
    platform::LocalDateTime now;
    now.year = year;
    now.month = month;
    now.day = day;
    now.hour = 12;
    return now;
  });
  // Without this the store would keep the date it last read.
  store::updateToday();
}

store::ParametrosDaSerie SeriesTest::daily(const std::string& path, int numDias) const {
  // Only the file and the day count are set; every other parameter keeps its default.
  store::ParametrosDaSerie p;
  p.Arquivo = path;
  p.NumDias = numDias;
  return p;
}

}  // namespace lptest
