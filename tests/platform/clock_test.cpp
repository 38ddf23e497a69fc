/*
 * Checks that a source installed with setClockSource answers now() until an empty source is set.
 * After that, now() reports the machine's local time split into calendar fields with milliseconds.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace platform {
namespace {

TEST(Clock, ASetSourceReplacesTheMachineClockUntilCleared) {
  // The source returns the same fields on every call, so now() must hand them back unchanged, leap
  // day included.
  setClockSource([] { return LocalDateTime{2024, 2, 29, 17, 30, 5, 250}; });
  const LocalDateTime fixed = now();
  EXPECT_EQ(fixed.year, 2024);
  EXPECT_EQ(fixed.day, 29);
  EXPECT_EQ(fixed.millisecond, 250);

  // An empty function clears the source; from here on now() must read the machine clock.
  setClockSource({});
  // Readings just before and after, within one second, pin the machine's
  // reading to that second.
  using std::chrono::system_clock;
  system_clock::time_point before, after;
  LocalDateTime machine;
  do {
    before = system_clock::now();
    machine = now();
    after = system_clock::now();
  } while (std::chrono::floor<std::chrono::seconds>(before) != std::chrono::floor<std::chrono::seconds>(after));
  // before and after share one second, so either gives the same local fields; localtime_r is the
  // reentrant POSIX conversion.
  const std::time_t t = system_clock::to_time_t(before);
  std::tm local{};
  localtime_r(&t, &local);
  EXPECT_EQ(machine.year, local.tm_year + 1900);
  EXPECT_EQ(machine.month, local.tm_mon + 1);
  EXPECT_EQ(machine.day, local.tm_mday);
  EXPECT_EQ(machine.hour, local.tm_hour);
  EXPECT_EQ(machine.minute, local.tm_min);
  EXPECT_EQ(machine.second, local.tm_sec);
  const auto millisecond = [](system_clock::time_point p) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(p.time_since_epoch()).count() % 1000;
  };
  // All three readings share one second, so the milliseconds cannot wrap past 999. For example,
  // before at .120 and after at .123 bound the machine reading to 120..123.
  EXPECT_GE(machine.millisecond, millisecond(before));
  EXPECT_LE(machine.millisecond, millisecond(after));
}

}  // namespace
}  // namespace platform
