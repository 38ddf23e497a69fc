/*
 * Formats a LocalDateTime by building a QDate and a QTime from its fields, writing the date with
 * the user's short-date pattern from userSeparators() and the time as 24-hour hh:mm:ss, joined by
 * a blank.
 */
#include "platform/widgets/date_time_text.h"

#include <QDate>
#include <QString>
#include <QTime>

#include "platform/number_text.h"

namespace platform {

std::string shortDateTimeText(const LocalDateTime& moment) {
  const QDate date(moment.year, moment.month, moment.day);
  const QTime time(moment.hour, moment.minute, moment.second);
  const QString shortDate = QString::fromStdString(userSeparators().shortDate);
  return (date.toString(shortDate) + ' ' + time.toString(QStringLiteral("hh:mm:ss"))).toStdString();
}

}  // namespace platform
