#pragma once

#include "document/PdfAttachments.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Halvek::Invoicer {

// Which of a PDF's attachments is the invoice. Each is told by its root element and namespace,
// whatever it is named: hybrid invoices name theirs factur-x.xml, zugferd-invoice.xml,
// ZUGFeRD-invoice.xml or xrechnung.xml, our own PDFs after the invoice's ID.
class InvoiceChoice
{
public:
    enum Kind
    {
        UblInvoice,
        UblCreditNote,
        Cii,         // CrossIndustryInvoice D16B (Factur-X, ZUGFeRD 2.x, XRechnung CII)
        CiiZugferd1, // CrossIndustryDocument of ZUGFeRD 1.0
        Order,       // UBL Order, Order-X: an order, not an invoice
        OtherXml,
        NotXml
    };

    // The kind of the bytes; root is the root element as "{namespace}name" when there is one.
    static Kind classify(const QByteArray& bytes, QString& root);
    static bool isInvoice(Kind kind) { return kind <= CiiZugferd1; }
    // The kind as a reader names it ("CII D16B").
    static QString kindName(Kind kind);
    // The invoice among the attachments (two invoices: the newer syntax, then a hybrid invoice's
    // own name, then the first), or -1 with the reason in refusal naming what was found.
    static int choose(const QList<PdfAttachment>& attachments, Kind& kind, QString& refusal);
};

} // namespace Halvek::Invoicer
