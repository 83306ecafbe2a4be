#pragma once

#include <QDateTime>

#include <DBSchema.hxx>

namespace Halvek::Invoicer {

// The time of day of "InDate" travels in the date's time-zone designator: 00:00 is "Z" and
// hh:mm up to 14:59 is "+hh:mm". The binding cannot write a positive designator beyond 14:59,
// so 15:00 to 23:59 are written as "-hh:mm" with hh counted from noon ("-03:30" is 15:30).
// Files written before never hold a negative designator, so they read as they always did.
xml_schema::date inDateToRecord(const QDateTime& inDate);
QDateTime inDateFromRecord(const xml_schema::date& value);

} // namespace Halvek::Invoicer
