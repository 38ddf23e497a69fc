#pragma once
// Small LP files for tests of every module that reads them: build days, write a
// file with events and adjustment flags, read one back. Files are laid out byte
// by byte here, not through TArquivoDeSerie, so that the class is checked against
// an independent writer and reader.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/lp_records.h"

namespace lptest {

// A day with the given prices; Medio is the mean of high and low.
store::TRegistroLP lpDay(std::uint16_t day, float open, float high, float low, float close, float volume = 0,
                         std::uint16_t trades = 0);
// Days on the given dates, each with its own prices (close = date / 10), so
// that a test can tell which record it got.
std::vector<store::TRegistroLP> lpDays(std::initializer_list<std::uint16_t> dates);
// `count` consecutive dates from `first`, priced as lpDays does.
std::vector<store::TRegistroLP> lpDayRange(std::uint16_t first, int count);
std::vector<std::uint16_t> datesOf(const std::vector<store::TRegistroLP>& records);

struct LpEvent {
  char kind = 'F';
  std::uint16_t day = 0;
  double factor = 1.0;
};

// What to write: LpContent(lpDays({10, 20}), {{'F', 20, 2.0}}).withFlags(false, true).
struct LpContent {
  LpContent(std::vector<store::TRegistroLP> days = {}, std::vector<LpEvent> list = {})
      : records(std::move(days)), events(std::move(list)) {}
  LpContent& withEvents(std::vector<LpEvent> list) {
    events = std::move(list);
    return *this;
  }
  LpContent& withFlags(bool volume, bool prices) {
    adjustVolume = volume;
    adjustPrices = prices;
    return *this;
  }
  LpContent& withTrailing(std::string bytes) {
    trailing = std::move(bytes);
    return *this;
  }

  std::vector<store::TRegistroLP> records;
  std::vector<LpEvent> events;  // the first 120 go to the header; all of them to the overflow file when more
  bool adjustVolume = false;    // header byte 998
  bool adjustPrices = false;    // header byte 999
  std::string trailing;         // bytes after the last record
};

// The LP file's bytes (header and records; the overflow file is separate).
std::string lpBytes(const LpContent& content);
// Writes the LP file, and its overflow file ("x" appended) when there are more than 120 events.
std::filesystem::path writeLp(const std::filesystem::path& file, const LpContent& content);
std::filesystem::path overflowPath(const std::filesystem::path& file);

// A file as read back from disk.
struct LpFile {
  std::string bytes;                        // the whole LP file
  std::vector<store::TRegistroLP> records;  // whole records only
  std::vector<store::TEvento> events;       // the overflow file's list when it exists, else the header's
  bool hasOverflow = false;
  int headerEventCount = 0;  // header byte 2
  bool adjustVolume = false;
  bool adjustPrices = false;
};
LpFile readLp(const std::filesystem::path& file);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// For EXPECT_PRED2(lptest::mentions, message, "ABCD4.LP"): GoogleTest prints both texts when it fails.
bool mentions(std::string_view text, std::string_view part);

}  // namespace lptest

namespace store {
// Readable failure messages in GoogleTest.
void PrintTo(const TRegistroLP& r, std::ostream* os);
void PrintTo(const TEvento& e, std::ostream* os);
}  // namespace store
