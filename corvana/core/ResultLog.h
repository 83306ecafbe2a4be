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

    // Plain text from outside (file names, reasons, tool output) as the log's rich text: markup
    // characters escaped, line breaks as "<br>".
    static QString richText(const QString& plain);
    // What a reader sees of the log's rich text: line breaks as newlines, tags dropped, the
    // entities the log uses decoded.
    static QString plainText(QString rich);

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
