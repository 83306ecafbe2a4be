/*
 * Carries a date and time, to the minute and in local time, through a date with a zone designator
 * and back; seconds are dropped, and an invalid value travels as 0-0-0.
 */
#include "store/InDateCodec.h"

#include <cstdlib>

namespace Halvek::Invoicer {

xml_schema::date inDateToRecord(const QDateTime& inDate)
{
    if (!inDate.isValid())
        return xml_schema::date(0, 0, 0);
    const QDateTime local = inDate.toLocalTime();
    const QDate day = local.date();
    const int hour = local.time().hour();
    const int minute = local.time().minute();
    if (hour <= 14)
        return xml_schema::date(day.year(), day.month(), day.day(), short(hour), short(minute));
    // 15:30 gives -3 and -30, which inDateFromRecord turns back into 12 + 3 and 30.
    return xml_schema::date(day.year(), day.month(), day.day(), short(-(hour - 12)), short(-minute));
}

QDateTime inDateFromRecord(const xml_schema::date& value)
{
    const QDate day(value.year(), value.month(), value.day());
    if (!day.isValid())
        return QDateTime();
    QTime time(0, 0);
    if (value.zone_present()) {
        int hour = value.zone_hours();
        int minute = value.zone_minutes();
        if (hour < 0 || minute < 0) {
            hour = 12 + std::abs(hour);
            minute = std::abs(minute);
        }
        // An hour past the clock, such as 26 from -14:00, leaves the time at midnight.
        if (hour <= 23 && minute <= 59)
            time = QTime(hour, minute);
    }
    return QDateTime(day, time, Qt::LocalTime);
}

} // namespace Halvek::Invoicer
