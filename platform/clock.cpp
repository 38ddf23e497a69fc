/*
 * Gives the current local time, from a test source when one is set, else from the machine clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::function<LocalDateTime()> g_source;

LocalDateTime machineNow() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalDateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  // The milliseconds come from the same system_clock reading as the seconds, so both describe one
  // instant.
  out.millisecond = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
  return out;
}

}  // namespace

LocalDateTime now() {
  std::function<LocalDateTime()> source;
  {
    const std::lock_guard lock(g_mutex);
    // The source is copied under the lock and called outside it, so a source that calls now or
    // setClockSource does not deadlock.
    source = g_source;
  }
  return source ? source() : machineNow();
}

void setClockSource(std::function<LocalDateTime()> source) {
  const std::lock_guard lock(g_mutex);
  g_source = std::move(source);
}

}  // namespace platform
