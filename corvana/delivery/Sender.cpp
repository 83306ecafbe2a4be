#include "delivery/Sender.h"

#include "core/ResultLog.h"
#include "document/Document.h"

namespace Halvek::Invoicer {

bool Sender::holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

int Sender::refuse(const Document* document, const QString& reason)
{
    ResultLog::instance().addError(
        tr("Invoice %1 was not sent: %2.").arg(document->identifier().toHtmlEscaped(), reason));
    return ResultFailed;
}

QString Sender::attachment(Document* document)
{
    // The cover text says that the invoice is attached; without it the message is not sent. The
    // renderer has said why in the log.
    const QString pdf = document->pdfFile();
    if (pdf.isEmpty())
        refuse(document, tr("its PDF could not be made"));
    return pdf;
}

} // namespace Halvek::Invoicer
