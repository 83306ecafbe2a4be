/*
 * Logs each delivery request as one line of text and returns the preset result, delivering
 * nothing.
 */
#include "RecordingSender.h"

#include "document/Document.h"

namespace Halvek::Invoicer::Testing {

int RecordingSender::send(const QString& from, const QString& to, Document* document)
{
    calls << QStringLiteral("%1|%2|%3").arg(from, to, document->id());
    return result;
}

} // namespace Halvek::Invoicer::Testing
