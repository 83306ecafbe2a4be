#include "core/ResultLog.h"

namespace Halvek::Invoicer {

ResultLog& ResultLog::instance()
{
    static ResultLog log;
    return log;
}

void ResultLog::addMessage(const QString& text)
{
    m_entries.append({KindMessage, text});
}

void ResultLog::addWarning(const QString& text)
{
    m_entries.append({KindWarning, text});
}

void ResultLog::addError(const QString& text)
{
    m_entries.append({KindError, text});
}

QList<ResultEntry> ResultLog::entries() const
{
    return m_entries;
}

void ResultLog::clear()
{
    m_entries.clear();
}

} // namespace Halvek::Invoicer
