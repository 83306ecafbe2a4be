// A received invoice entered into the company file as a bill owed to its supplier.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <qbsdk/SessionManager.h>

#include <QStringList>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::answerOf;
using Support::fromWide;

namespace {

// Memos hold less than this, notes joined with "; ".
constexpr int memoLimit = 4000;

// The first element that is set decides, in the order buyer's identifier, seller's identifier,
// name. The result is the key looked up among the items of the company file; an empty one stops
// the upload.
QString itemNameOf(InvoiceLine& line)
{
    if (!line.isItemSet())
        return QString();
    Item* item = line.getItem();
    if (item->isBuyersItemIdentificationSet() && item->getBuyersItemIdentification()->isIDSet())
        return fromWide(item->getBuyersItemIdentification()->getID()->getValue());
    if (item->isSellersItemIdentificationSet() && item->getSellersItemIdentification()->isIDSet())
        return fromWide(item->getSellersItemIdentification()->getID()->getValue());
    if (item->isNameSet())
        return fromWide(item->getName()->getValue());
    return QString();
}

// Joins whole notes and stops at the first that would not fit, so no note is cut and the later
// ones are left out even if shorter.
QString memoOf(Halvek::Ostrel::Invoice& invoice)
{
    QString memo;
    for (int i = 0; i < invoice.getNoteCount(); ++i) {
        const QString note = fromWide(invoice.getNote(i)->getValue());
        // The two characters of the separator are counted for the first note too. With 3000
        // characters collected, a note of 997 makes 3999 and fits, one of 998 reaches the limit
        // and ends the loop.
        if (memo.size() + note.size() + 2 >= memoLimit)
            break;
        if (i > 0)
            memo += QLatin1String("; ");
        memo += note;
    }
    return memo;
}

} // namespace

// Builds one bill request from the invoice and sends it at the end. Vendors and items the company
// file lacks are created on the way, before the bill is sent, and are not removed when a later
// step fails. Each failure after the invoice has been read goes through the local fail(), which
// names those records to the user.
bool QBConnection::uploadBill(Document* document)
{
    ResultLog& log = ResultLog::instance();
    Halvek::Ostrel::Invoice* invoice = document->invoice();
    if (!invoice) {
        log.addError(tr("Unable to import Bill '%1'. Its UBL invoice cannot be read.")
                         .arg(document->identifier().toHtmlEscaped()));
        return false;
    }
    // Declared outside the try block so that the handlers at the end can name the bill too. It
    // holds the document's identifier until the invoice's own ID has been read.
    QString bill = document->identifier();
    // What this upload added to the company file, named when the bill then fails.
    QStringList created;
    // Captures by reference, so it reports the bill name and the created records as they are at
    // the moment of failure. The text must arrive already escaped, since it goes to the log as it
    // is.
    const auto fail = [&](const QString& text) {
        log.addError(text);
        if (!created.isEmpty())
            log.addWarning(tr("Bill %1 was not uploaded; these records made for it stay in QuickBooks: %2")
                               .arg(bill.toHtmlEscaped(), created.join(QLatin1String(", ")).toHtmlEscaped()));
        return false;
    };
    try {
        if (invoice->isIDSet())
            bill = fromWide(invoice->getID()->getValue());
        // The escaped form is for log texts; the request further down gets the plain one.
        const QString shown = bill.toHtmlEscaped();
        ListIdTable vendorTable;
        ListIdTable itemTable;
        try {
            vendorTable = loadVendors();
            itemTable = loadItems();
        } catch (const QbSdk::SdkError& error) {
            return fail(tr("Unable to import Bill '%1'. %2").arg(shown, error.description().toHtmlEscaped()));
        }
        auto set = createRequestSet();
        // The bill is part of the request set, so the set has to live until it is sent. An early
        // return drops both, and no bill reaches QuickBooks.
        QbSdk::BillAdd& add = set->appendBillAddRq();

        if (!invoice->isAccountingSupplierPartySet() || !invoice->getAccountingSupplierParty()->isPartySet())
            return fail(tr("Unable to import Bill '%1'. Supplier party not set.").arg(shown));
        SupplierParty* supplier = invoice->getAccountingSupplierParty();
        Party* party = supplier->getParty();
        if (party->getPartyNameCount() == 0)
            return fail(tr("Unable to import Bill '%1'. Supplier name not set.").arg(shown));
        const QString vendorName = party->getPartyName(0)->isNameSet()
                                       ? fromWide(party->getPartyName(0)->getName()->getValue())
                                       : QString();
        QString vendorId = vendorTable.value(vendorName);
        // Whether to create is decided by contains() and not by the id, because value() gives an
        // empty string for an unknown name as well.
        if (!vendorTable.contains(vendorName)) {
            vendorId = createVendor(*supplier);
            if (!vendorId.isEmpty())
                created << tr("vendor %1").arg(vendorName);
        }
        if (vendorId.isEmpty())
            return fail(tr("Unable to import Bill '%1'.").arg(shown));
        add.vendorRef().setListId(vendorId);

        for (int i = 0; i < invoice->getInvoiceLineCount(); ++i) {
            InvoiceLine* line = invoice->getInvoiceLine(i);
            const QString itemName = itemNameOf(*line);
            if (itemName.isEmpty())
                return fail(
                    tr("Unable to import Bill %1. Can't find item name at line %2.").arg(shown).arg(i + 1));
            QbSdk::ItemLineAdd& itemLine = add.appendItemLineAdd();
            QString itemId = itemTable.value(itemName);
            if (!itemTable.contains(itemName)) {
                itemId = createItem(*line);
                if (itemId.isEmpty()) {
                    log.addError(tr("Unable to create item %1").arg(itemName.toHtmlEscaped()));
                    return fail(tr("Unable to import Bill '%1'").arg(shown));
                }
                // Remembering the new item lets a later line with the same name reuse its id;
                // without this the item would be requested a second time.
                itemTable.insert(itemName, itemId);
                created << tr("item %1").arg(itemName);
            }
            itemLine.itemRef().setListId(itemId);
            // Stays 0 for a line without a tax total; of several totals the first is used.
            Decimal tax;
            if (line->getTaxTotalCount() > 0)
                tax = Decimal::fromDouble(line->getTaxTotal(0)->getTaxAmount()->getValue());
            // Cost and quantity are left out of the request when the invoice does not state them,
            // while the amount is set for each line.
            if (line->isPriceSet() && line->getPrice()->isPriceAmountSet())
                itemLine.setCost(
                    Decimal::fromDouble(line->getPrice()->getPriceAmount()->getValue()).toString());
            if (line->isInvoicedQuantitySet())
                itemLine.setQuantity(Decimal::fromDouble(line->getInvoicedQuantity()->getValue()).toString());
            // The tax is folded into the line amount: 100.1 with a tax of 7.25 is entered as
            // 107.35. The cost above stays without tax, so the amount can differ from cost times
            // quantity. Adding as Decimal keeps binary remainders out of the text sent.
            Decimal amount = Decimal::fromDouble(line->getLineExtensionAmount()->getValue());
            if (tax.sign() > 0)
                amount = amount + tax;
            itemLine.setAmount(amount.toString());
        }
        if (invoice->isIssueDateSet())
            add.setTxnDate(Utils::dateToVariant(*invoice->getIssueDate()));
        // The due date is the end of the settlement period in the first payment terms; if any part
        // of that path is absent, the bill goes out without one.
        if (invoice->getPaymentTermsCount() > 0) {
            PaymentTerms* terms = invoice->getPaymentTerms(0);
            if (terms->isSettlementPeriodSet() && terms->getSettlementPeriod()->isEndDateSet())
                add.setDueDate(Utils::dateToVariant(*terms->getSettlementPeriod()->getEndDate()));
        }
        add.setRefNumber(bill);
        add.setMemo(memoOf(*invoice));

        QbSdk::MsgSetResponse answer;
        try {
            answer = send(*set);
        } catch (const QbSdk::SdkError& error) {
            return fail(tr("Unable to import Bill '%1'. %2").arg(shown, error.description().toHtmlEscaped()));
        }
        // Success is logged once four things hold: there is a response, its status code is not
        // negative, it carries a detail, and answerOf() finds a bill answer. The test for an empty
        // list has to come first because front() needs an element.
        if (answer.responseList().empty())
            return fail(tr("Unable to import Bill '%1'").arg(shown));
        const QbSdk::Response& response = answer.responseList().front();
        if (response.statusCode() < 0)
            return fail(tr("Unable to import Bill '%1'").arg(shown));
        // Here the status message of QuickBooks is passed on, so the user sees the reason given
        // for the refusal.
        if (!response.detail())
            return fail(
                tr("Unable to import Bill '%1'. %2").arg(shown, response.statusMessage().toHtmlEscaped()));
        if (!answerOf(answer, QbSdk::ResponseType::BillAddRs))
            return fail(tr("Unable to import Bill '%1'").arg(shown));
        log.addMessage(tr("Bill %1 was uploaded successfully").arg(shown));
        return true;
    } catch (const QbSdk::SdkError& error) {
        // A value the SDK refuses before anything is sent (a date it cannot carry).
        return fail(tr("Unable to import Bill '%1'. %2")
                        .arg(bill.toHtmlEscaped(), error.description().toHtmlEscaped()));
    } catch (const std::exception& error) {
        // A received invoice whose values do not read (an amount that is no number).
        return fail(tr("Unable to import Bill '%1'. %2")
                        .arg(bill.toHtmlEscaped(), QString::fromUtf8(error.what()).toHtmlEscaped()));
    }
}

} // namespace Halvek::Invoicer::QuickBooks
