#pragma once
// Day numbers on a date-time axis. A day's point sits at its local noon, so the
// axis shows the record's own day in every time zone, and any instant of that
// local day converts back to the same day number. The zone's transitions are
// read once, so a conversion costs a search in a short table instead of a
// time-zone lookup per point.
#include <QTimeZone>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace lpcharts {

class DayClock {
 public:
  // The zone the chart's date axis shows: local time.
  DayClock() : DayClock(QTimeZone::systemTimeZone()) {}
  explicit DayClock(const QTimeZone& zone);

  // Milliseconds since the epoch of the day's local noon.
  qint64 msecsOfDay(std::uint16_t day) const;
  // The day number of the local day holding the instant, held to 0..65535.
  std::uint16_t dayOfMsecs(qint64 msecs) const;

 private:
  int offsetAt(qint64 utcMsecs) const;  // seconds east of UTC

  struct Transition {
    qint64 atUtc;  // msecs since the epoch
    int offset;    // from then on
  };
  QTimeZone zone_;
  std::vector<Transition> transitions_;
  int firstOffset_ = 0;  // before the first transition
  // Past the zone's listed transitions its clocks still change (by rule); those
  // few far days ask the zone itself.
  qint64 askZoneAfter_ = 0;
  bool asksZone_ = false;
};

}  // namespace lpcharts
