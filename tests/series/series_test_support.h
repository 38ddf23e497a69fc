#pragma once
// What the series tests share: a fixture that records dialogs, clipboard and
// download requests, starts the notification queue and the Ids afresh, fixes
// "today", and writes LP files of quoted business days.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "store/lp_records.h"
#include "store/series/parametros_da_serie.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace store {
class TSerieAbstrata;
}

namespace lptest {

// Monday 3 January 2000.
inline constexpr std::uint16_t kMonday = 36528;

// `count` business days from `first`, skipping Saturdays and Sundays.
std::vector<std::uint16_t> businessDays(std::uint16_t first, int count);
// A quoted day: open close - 1, high close + 1, low close - 2.
store::TRegistroLP quote(std::uint16_t day, float close, float volume = 100, std::uint16_t trades = 10);
// One quote per day, closes 10, 11, 12, ...
std::vector<store::TRegistroLP> quotes(const std::vector<std::uint16_t>& days);

// The items' days, and their Valido flags as 0/1.
std::vector<std::uint16_t> itemDates(const store::TSerieAbstrata& series);
std::vector<int> itemValid(const store::TSerieAbstrata& series);

class SeriesTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes NAME.LP in the test folder; answers its path.
  std::string writeSeries(const std::string& name, const std::vector<store::TRegistroLP>& records);
  void setToday(int year, int month, int day);
  store::ParametrosDaSerie daily(const std::string& path, int numDias) const;

  TempDir dir;
  platform::ScriptedDialogs dialogs;
  platform::RecordingClipboard clipboard;
  std::vector<std::string> downloads;  // paths given to DownloadLP
};

}  // namespace lptest
