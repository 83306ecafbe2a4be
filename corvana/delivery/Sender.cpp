/*
 * Supplies the steps that mail delivery shares: looking for line breaks, filling in the cover
 * text, and producing and naming the attachments. The files come from the Document, which writes
 * or renders them on demand, so a request can be slow and can leave a new temporary file. An empty
 * path means the refusal is already in the log, so the caller only has to stop.
 */
#include "delivery/Sender.h"

#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/Document.h"

namespace Halvek::Invoicer {

namespace {

QString invoiceFileName(const Document* document, const QString& extension)
{
    QString number;
    // ASCII letters, digits, "-", "_" and "." are kept and the rest becomes "_": "2024/17 B" gives
    // "Invoice-2024_17_B.pdf". Different numbers can share a name, as "1/2" and "1:2" do.
    for (const QChar c : document->identifier()) {
        const bool safe = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-') ||
                          c == QLatin1Char('_') || c == QLatin1Char('.');
        number += safe ? c : QLatin1Char('_');
    }
    // A number of dots alone would read as a folder's name.
    if (number.isEmpty() || number.count(QLatin1Char('.')) == number.size())
        return QStringLiteral("Invoice.") + extension;
    return QStringLiteral("Invoice-%1.%2").arg(number, extension);
}

} // namespace

bool Sender::holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

int Sender::refuse(const Document* document, const QString& reason)
{
    // Both values go in with one arg() call, so a number holding "%2" is not filled in again. The
    // number is escaped so that "<" or "&" in it shows as text.
    ResultLog::instance().addError(
        tr("Invoice %1 was not sent: %2.").arg(document->identifier().toHtmlEscaped(), reason));
    return ResultFailed;
}

QString Sender::attachment(Document* document)
{
    // The cover text says that the invoice is attached; without it the message is not sent. The
    // renderer has said why in the log.
    const QString pdf = document->ensurePdf();
    if (pdf.isEmpty())
        refuse(document, tr("its PDF could not be made"));
    return pdf;
}

QString Sender::filledIn(const QString& text, const Document* document)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            // One digit is looked at: "%12" with the number 7 gives "72". A "%" before anything
            // else, or at the end, is copied as it is.
            if (next == QLatin1Char('1') || next == QLatin1Char('2')) {
                out += next == QLatin1Char('1') ? document->identifier() : document->senderName();
                ++i;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

bool Sender::attachesXml()
{
    return CorvanaSettings::eInvoiceFormat() != QLatin1String("ubl20");
}

QString Sender::xmlAttachment(Document* document)
{
    const QString xml = document->ensureUbl();
    if (xml.isEmpty())
        refuse(document, tr("its XML could not be written"));
    return xml;
}

QString Sender::xmlAttachmentName(const Document* document)
{
    return invoiceFileName(document, QStringLiteral("xml"));
}

QString Sender::attachmentName(const Document* document)
{
    return invoiceFileName(document, QStringLiteral("pdf"));
}

} // namespace Halvek::Invoicer
