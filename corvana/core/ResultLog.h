#pragma once

#include <QList>
#include <QString>

namespace Halvek::Invoicer {

enum MessageKind
{
    KindMessage = 1,
    KindWarning = 2,
    KindError = 3
};

struct ResultEntry
{
    int kind;     // a MessageKind; kept as int so that unknown kinds survive a copy
    QString text; // rich text
};

// The one process-wide channel through which operations tell the user what happened.
// Only the GUI thread uses it, so it is not locked.
class ResultLog
{
public:
    static ResultLog& instance();

    void addMessage(const QString& text);
    void addWarning(const QString& text);
    void addError(const QString& text);
    QList<ResultEntry> entries() const;
    void clear();

private:
    ResultLog() = default;
    QList<ResultEntry> m_entries;
};

} // namespace Halvek::Invoicer
