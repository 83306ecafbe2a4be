/*
 * Decides which attachment of a PDF is the invoice by its content rather than its file name.
 * choose classifies each attachment from its root element, keeps the best-ranked invoice seen so
 * far, and describes each of the others for the refusal. A name matters only to break a tie
 * between invoices of equal rank. The descriptions and the refusal are untranslated text.
 */
#include "document/InvoiceChoice.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace Halvek::Invoicer {

namespace {

// The newer syntax first: CII D16B, then UBL (2.1 reads as 2.0), then ZUGFeRD 1.0.
int preference(InvoiceChoice::Kind kind)
{
    // Only the order of the numbers matters. A UBL invoice and a credit note share a rank, so
    // between them the name and then the position decide. choose filters out the kinds that rank 0
    // before it compares.
    switch (kind) {
    case InvoiceChoice::Cii:
        return 3;
    case InvoiceChoice::UblInvoice:
    case InvoiceChoice::UblCreditNote:
        return 2;
    case InvoiceChoice::CiiZugferd1:
        return 1;
    default:
        return 0;
    }
}

bool hybridName(const QString& name)
{
    static const QStringList names = {QStringLiteral("factur-x.xml"), QStringLiteral("zugferd-invoice.xml"),
                                      QStringLiteral("xrechnung.xml")};
    return names.contains(name, Qt::CaseInsensitive);
}

QString described(InvoiceChoice::Kind kind, const QString& root)
{
    switch (kind) {
    case InvoiceChoice::Order:
        return QStringLiteral("an order, not an invoice");
    case InvoiceChoice::NotXml:
        return QStringLiteral("not XML");
    case InvoiceChoice::OtherXml:
        // The root arrives as "{namespace}name", so what follows the brace is the bare name:
        // "{urn:oasis:names:specification:ubl:schema:xsd:Reminder-2}Reminder" becomes "a UBL
        // Reminder, not an invoice".
        if (root.startsWith(QLatin1String("{urn:oasis:names:specification:ubl:schema:xsd:")))
            return QStringLiteral("a UBL %1, not an invoice")
                .arg(root.mid(root.indexOf(QLatin1Char('}')) + 1));
        return QStringLiteral("%1, not an invoice").arg(root);
    default:
        return QStringLiteral("%1, not an invoice").arg(root);
    }
}

} // namespace

QString InvoiceChoice::kindName(Kind kind)
{
    switch (kind) {
    case UblInvoice:
        return QStringLiteral("UBL Invoice");
    case UblCreditNote:
        return QStringLiteral("UBL CreditNote");
    case Cii:
        return QStringLiteral("CII D16B");
    case CiiZugferd1:
        return QStringLiteral("ZUGFeRD 1.0");
    case Order:
        return QStringLiteral("order");
    case OtherXml:
        return QStringLiteral("XML");
    case NotXml:
        break;
    }
    return QStringLiteral("not XML");
}

InvoiceChoice::Kind InvoiceChoice::classify(const QByteArray& bytes, QString& root)
{
    root.clear();
    QXmlStreamReader reader(bytes);
    // Only the root element is read: nothing is resolved or loaded on the way there.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    // atEnd also turns true on a parse error, so the loop ends on empty or broken input as well;
    // root is still empty then.
    if (reader.hasError() || !reader.isStartElement())
        return NotXml;
    const QString space = reader.namespaceUri().toString();
    const QString name = reader.name().toString();
    root = QStringLiteral("{%1}%2").arg(space, name);

    // The element's own name fills the marker, so an Invoice must sit in the namespace ending in
    // "Invoice-2"; an Invoice element in the CreditNote namespace is OtherXml.
    const QString ubl = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:%1-2");
    if (name == QLatin1String("Invoice") && space == ubl.arg(name))
        return UblInvoice;
    if (name == QLatin1String("CreditNote") && space == ubl.arg(name))
        return UblCreditNote;
    if (name == QLatin1String("CrossIndustryInvoice") &&
        space == QLatin1String("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"))
        return Cii;
    if (name == QLatin1String("CrossIndustryDocument") &&
        space == QLatin1String("urn:ferd:CrossIndustryDocument:invoice:1p0"))
        return CiiZugferd1;
    // Order-X names its namespace with and without "standard:" in its releases.
    if ((name == QLatin1String("Order") && space == ubl.arg(name)) ||
        (name == QLatin1String("SCRDMCCBDACIOMessageStructure") &&
         space.startsWith(QLatin1String("urn:un:unece:uncefact:data:"))))
        return Order;
    return OtherXml;
}

int InvoiceChoice::choose(const QList<PdfAttachment>& attachments, Kind& kind, QString& refusal)
{
    int chosen = -1;
    QStringList found;
    for (int i = 0; i < attachments.size(); ++i) {
        QString root;
        const Kind current = classify(attachments.at(i).bytes, root);
        if (!isInvoice(current)) {
            found.append(QStringLiteral("%1 (%2)").arg(attachments.at(i).name, described(current, root)));
            continue;
        }
        // kind is read only once something is chosen, so the caller may pass it unset. Ranks are
        // compared strictly, which lets the earlier of two equals stand: with UBL a.xml, CII
        // b.xml, CII factur-x.xml and CII c.xml, chosen goes from 0 to 1 to 2 and stays there.
        const bool better = chosen < 0 || preference(current) > preference(kind) ||
                            (preference(current) == preference(kind) && hybridName(attachments.at(i).name) &&
                             !hybridName(attachments.at(chosen).name));
        if (better) {
            chosen = i;
            kind = current;
        }
    }
    // The descriptions are used only when no invoice was found; otherwise refusal is left
    // untouched. With -1, kind is the one left untouched.
    if (chosen < 0)
        refusal = found.isEmpty() ? QStringLiteral("the PDF carries no invoice; it has no attachments")
                                  : QStringLiteral("the PDF carries no invoice; its attachments are %1")
                                        .arg(found.join(QStringLiteral(", ")));
    return chosen;
}

} // namespace Halvek::Invoicer
