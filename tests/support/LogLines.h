#pragma once

#include "core/ResultLog.h"

#include <QStringList>

// What the result log holds, in a form tests compare (for tests that link corvana_core).
namespace Halvek::Invoicer::Testing {

// Every entry as "<kind> <text>", in order.
inline QStringList logLines()
{
    QStringList lines;
    for (const ResultEntry& entry : ResultLog::instance().entries())
        lines << QString::number(entry.kind) + QLatin1Char(' ') + entry.text;
    return lines;
}

// The texts of the error entries, in order.
inline QStringList loggedErrors()
{
    QStringList texts;
    for (const ResultEntry& entry : ResultLog::instance().entries()) {
        if (entry.kind == KindError)
            texts << entry.text;
    }
    return texts;
}

} // namespace Halvek::Invoicer::Testing
