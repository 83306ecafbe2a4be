/*
 * Keeps the messages for the user in order of arrival and converts between plain text and the rich
 * text they are held in. The add methods store their text as given, so text from outside must be
 * escaped by the caller first. Entries stay until they are cleared, and readers get a copy of the
 * list.
 */
#include "core/ResultLog.h"

#include <QRegularExpression>

namespace Halvek::Invoicer {

QString ResultLog::richText(const QString& plain)
{
    QString text = plain.toHtmlEscaped();
    // The pair goes first; replaced singly, "\r\n" would give two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    text.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return text;
}

QString ResultLog::plainText(QString rich)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Breaks become newlines before the tags are removed, or the lines would run together.
    rich.replace(lineBreak, QStringLiteral("\n"));
    rich.remove(tag);
    // Decoded after the tags are gone, or an escaped "&lt;b&gt;" would be dropped as a tag.
    rich.replace(QLatin1String("&lt;"), QLatin1String("<"));
    rich.replace(QLatin1String("&gt;"), QLatin1String(">"));
    rich.replace(QLatin1String("&quot;"), QLatin1String("\""));
    rich.replace(QLatin1String("&#39;"), QLatin1String("'"));
    rich.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Last, so that an escaped entity ("&amp;lt;") stays the text it was.
    rich.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return rich;
}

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
