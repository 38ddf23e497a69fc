#include "apps/lpcharts/day_clock.h"

#include <QDateTime>

#include <algorithm>

namespace lpcharts {
namespace {

constexpr qint64 kMsecsPerDay = 86'400'000;
constexpr qint64 kNoon = kMsecsPerDay / 2;
constexpr qint64 kEpochDay = 25569;  // 1 January 1970

// A margin of two days around the day numbers' span covers every zone's offset.
QDateTime utcOfDay(qint64 day) { return QDateTime::fromMSecsSinceEpoch((day - kEpochDay) * kMsecsPerDay, Qt::UTC); }

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

DayClock::DayClock(const QTimeZone& zone) : zone_(zone) {
  const QDateTime first = utcOfDay(-2), last = utcOfDay(65537);
  firstOffset_ = zone.offsetFromUtc(first);
  if (!zone.hasTransitions()) return;
  for (const QTimeZone::OffsetData& data : zone.transitions(first, last))
    transitions_.push_back({data.atUtc.toMSecsSinceEpoch(), data.offsetFromUtc});
  // The zone files list transitions up to 2037 only; a zone that still changed its
  // clocks in the last listed years keeps doing so after them.
  const qint64 listedUntil = QDateTime(QDate(2036, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  if (!transitions_.empty() && transitions_.back().atUtc > listedUntil) {
    asksZone_ = true;
    askZoneAfter_ = transitions_.back().atUtc;
  }
}

int DayClock::offsetAt(qint64 utcMsecs) const {
  if (asksZone_ && utcMsecs > askZoneAfter_)
    return zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::UTC));
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utcMsecs,
                                      [](qint64 at, const Transition& t) { return at < t.atUtc; });
  return after == transitions_.begin() ? firstOffset_ : std::prev(after)->offset;
}

qint64 DayClock::msecsOfDay(std::uint16_t day) const {
  const qint64 noonAsUtc = (day - kEpochDay) * kMsecsPerDay + kNoon;
  // The offset at the guessed instant, then at the instant it gives: noon lies
  // hours away from any change of the clocks, so the second guess holds.
  const qint64 guess = noonAsUtc - qint64{offsetAt(noonAsUtc)} * 1000;
  return noonAsUtc - qint64{offsetAt(guess)} * 1000;
}

std::uint16_t DayClock::dayOfMsecs(qint64 msecs) const {
  const qint64 local = msecs + qint64{offsetAt(msecs)} * 1000;
  return static_cast<std::uint16_t>(std::clamp<qint64>(floorDiv(local, kMsecsPerDay) + kEpochDay, 0, 65535));
}

}  // namespace lpcharts
