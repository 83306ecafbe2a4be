/*
 * Turns one invoice file into one tab-separated text line, for a look at it without the document
 * store. showLine() takes the file, or the XML that a PDF carries, has it read into an Invoice
 * object and passes that to termsOf(), which picks out the business terms in a fixed order.
 * Amounts go through plainAmount() and every value through field(), so the line splits cleanly at
 * its tabs. Reading failures that arrive as exceptions end up as an error line of three fields,
 * not as a throw.
 */
#include "cli/InvoiceShow.h"

#include "document/Document.h"

#include <ciireader/InvoiceFile.h>
#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <charconv>
#include <exception>
#include <memory>

namespace Halvek::Invoicer {

namespace {

using namespace Halvek::Ostrel;
using Common::MonetaryTotal;

// Keeps one record per line: tabs, line breaks and backslashes inside values are escaped.
QString field(const QString& value)
{
    // One pass over the input, so a backslash written for an escape is never looked at again. A
    // value of a, tab, b comes out as the four characters a\tb.
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else
            out += c;
    }
    return out;
}

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

QString amountOf(bool set, Common::Amount* (MonetaryTotal::*getter)(), MonetaryTotal* total)
{
    // The getter runs only when the flag says the element is present, so an absent amount stays an
    // empty field and cannot be taken for a real zero, which prints as 0.
    return set ? plainAmount((total->*getter)()->getValue()) : QString();
}

QString legalName(Common::Party* party)
{
    // The first legal entity with a registration name wins; entities without one are passed over,
    // and a party with none gives an empty field.
    for (int i = 0; i < party->getPartyLegalEntityCount(); ++i) {
        Common::PartyLegalEntity* entity = party->getPartyLegalEntity(i);
        if (entity->isRegistrationNameSet())
            return text(entity->getRegistrationName()->getValue());
    }
    return QString();
}

// BT-110 is the tax total in the invoice's currency; a second one may state it in the tax
// currency (BT-111).
QString taxAmount(Invoice& invoice, const std::wstring& currency)
{
    // The first total whose currency fits is taken. With EUR as document currency and totals of
    // 210 SEK and 20 EUR, the first is skipped and the result is 20. When either side names no
    // currency there is nothing to compare, and the amount is accepted.
    for (int i = 0; i < invoice.getTaxTotalCount(); ++i) {
        Common::TaxTotal* total = invoice.getTaxTotal(i);
        if (!total->isTaxAmountSet())
            continue;
        Common::Amount* amount = total->getTaxAmount();
        if (currency.empty() || amount->getCurrencyID().empty() || amount->getCurrencyID() == currency)
            return plainAmount(amount->getValue());
    }
    return QString();
}

QStringList termsOf(Invoice& invoice)
{
    // Stays empty when the invoice names no currency, which makes taxAmount() accept the first tax
    // total that has an amount.
    const std::wstring currency =
        invoice.isDocumentCurrencyCodeSet() ? invoice.getDocumentCurrencyCode()->getValue() : std::wstring();
    QString issued;
    if (invoice.isIssueDateSet()) {
        Common::Date* date = invoice.getIssueDate();
        // Zero padding keeps the ISO form: year 2024, month 3, day 5 gives 2024-03-05.
        issued = QStringLiteral("%1-%2-%3")
                     .arg(date->getYear(), 4, 10, QLatin1Char('0'))
                     .arg(date->getMonth(), 2, 10, QLatin1Char('0'))
                     .arg(date->getDay(), 2, 10, QLatin1Char('0'));
    }
    const auto partyOf = [](auto* side) {
        return side->isPartySet() ? legalName(side->getParty()) : QString();
    };
    // The position of a term is its only label, so an absent one must still add an empty string.
    // These are the first seven of thirteen terms.
    QStringList terms = {
        invoice.isCustomizationIDSet() ? text(invoice.getCustomizationID()->getValue()) : QString(),
        invoice.isIDSet() ? text(invoice.getID()->getValue()) : QString(),
        issued,
        invoice.isTypeCodeSet() ? text(invoice.getTypeCode()->getValue()) : QString(),
        text(currency),
        invoice.isAccountingSupplierPartySet() ? partyOf(invoice.getAccountingSupplierParty()) : QString(),
        invoice.isAccountingCustomerPartySet() ? partyOf(invoice.getAccountingCustomerParty()) : QString(),
    };
    if (invoice.isLegalMonetaryTotalSet()) {
        MonetaryTotal* total = invoice.getLegalMonetaryTotal();
        terms << amountOf(total->isLineExtensionAmountSet(), &MonetaryTotal::getLineExtensionAmount, total)
              << amountOf(total->isTaxExclusiveAmountSet(), &MonetaryTotal::getTaxExclusiveAmount, total)
              << taxAmount(invoice, currency)
              << amountOf(total->isTaxInclusiveAmountSet(), &MonetaryTotal::getTaxInclusiveAmount, total)
              << amountOf(total->isPayableAmountSet(), &MonetaryTotal::getPayableAmount, total);
    } else {
        // Five entries, as in the branch above, so that the line count stays the thirteenth term.
        // The tax total is stored apart from the monetary total and can be present without it.
        terms << QString() << QString() << taxAmount(invoice, currency) << QString() << QString();
    }
    terms << QString::number(invoice.getInvoiceLineCount());
    return terms;
}

} // namespace

QString plainAmount(double value)
{
    // Negative zero compares equal to zero too, so its sign never reaches the output.
    if (value == 0)
        return QStringLiteral("0");
    // Fixed notation of a double can need over 300 characters, for very large values before the
    // point and for tiny ones after it; 512 holds the longest.
    char buffer[512];
    // Without a precision argument, to_chars writes the fewest digits that read back to the same
    // double, whatever the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Zeros are cut only behind a point; without this test 100 would shrink to 1.
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    return out;
}

QString showLine(const QString& path, bool& ok)
{
    // Set to true only once the whole line is built, so each early return and each exception
    // leaves it false.
    ok = false;
    const auto refused = [&](const QString& reason) {
        return QStringList({field(path), QStringLiteral("error"), field(reason)}).join(QLatin1Char('\t'));
    };
    QString xml = path;
    // A PDF is read as an import reads it, for the invoice it carries and the reason when none;
    // the extracted XML goes with the Document.
    std::unique_ptr<Document> carrier;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        QString refusal;
        QString warning;
        carrier.reset(Document::fromFile(path, refusal, warning));
        if (!carrier)
            return refused(refusal);
        // The path belongs to a file tied to the carrier, which therefore has to live until the
        // reading below is done.
        xml = carrier->heldUBLFile();
    }
    QString line;
    try {
        Invoice invoice;
        const CiiReader::Syntax syntax =
            CiiReader::readInvoiceFile(QFile::encodeName(xml).toStdString(), invoice);
        QStringList fields = {field(path), QString::fromLatin1(CiiReader::syntaxName(syntax))};
        for (const QString& term : termsOf(invoice))
            fields << field(term);
        line = fields.join(QLatin1Char('\t'));
        ok = true;
    } catch (const ReadError& error) {
        line = refused(QString::fromStdString(error.reason()));
    } catch (const std::exception& error) {
        line = refused(QString::fromLocal8Bit(error.what()));
    }
    return line;
}

} // namespace Halvek::Invoicer
