#include "platform/clock.h"

#include <gtest/gtest.h>
#include <ctime>

namespace platform {
namespace {

TEST(Clock, ASetSourceReplacesTheMachineClockUntilCleared) {
  setClockSource([] { return LocalDateTime{2024, 2, 29, 17, 30, 5, 250}; });
  const LocalDateTime fixed = now();
  EXPECT_EQ(fixed.year, 2024);
  EXPECT_EQ(fixed.day, 29);
  EXPECT_EQ(fixed.millisecond, 250);

  setClockSource({});
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const LocalDateTime machine = now();
  EXPECT_EQ(machine.year, local.tm_year + 1900);
  EXPECT_EQ(machine.month, local.tm_mon + 1);
  EXPECT_GE(machine.millisecond, 0);
  EXPECT_LT(machine.millisecond, 1000);
}

}  // namespace
}  // namespace platform
