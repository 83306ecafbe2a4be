// A received invoice entered into the company file as a bill owed to its supplier, a received
// credit note as a credit the vendor gives.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <qbsdk/SessionManager.h>

#include <QList>
#include <QStringList>

#include <optional>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::answerOf;
using Support::fromWide;

namespace {

// Memos hold less than this, notes joined with "; ".
constexpr int memoLimit = 4000;
// What a bill's or credit's RefNumber holds.
constexpr int refNumberLimit = 20;
// The company file keeps amounts in cents: each line is sent as it will be kept, so that the
// lines add up to what the invoice asks for.
constexpr int amountPlaces = 2;

// An amount as the user reads money, with at least two places ("125.00").
QString moneyText(const Decimal& amount)
{
    // Adding a zero of two places changes the notation only: 125 reads "125.00", while 0.125 keeps
    // its third place.
    return (amount + Decimal::fromText(u"0.00")).toString();
}

Decimal amountOf(Amount& amount)
{
    // Going through the shortest decimal first keeps the binary error out of the rounding: 1.005,
    // whose double lies slightly below it, becomes 1.01 and not 1.00.
    return Decimal::fromDouble(amount.getValue()).rounded(amountPlaces);
}

// The name a line's item is looked up by: the buyer's item number first, then the seller's, then
// the item's plain name. An empty result makes uploadBill() refuse the whole document.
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

QString memoOf(Halvek::Ostrel::Invoice& invoice, const QString& start)
{
    QString memo = start;
    for (int i = 0; i < invoice.getNoteCount(); ++i) {
        const QString note = fromWide(invoice.getNote(i)->getValue());
        // The 2 is the separator's length. A note is taken whole or not at all, and the first one
        // that does not fit ends the loop, even if a later one is shorter: after 3990 characters a
        // note of 7 still goes in (3999), one of 8 does not (4000).
        if (memo.size() + note.size() + 2 >= memoLimit)
            break;
        if (!memo.isEmpty())
            memo += QLatin1String("; ");
        memo += note;
    }
    return memo;
}

// A line of the bill beside the invoice lines: tax, an allowance or charge, prepaid, rounding.
struct ExtraLine
{
    // The text becomes the memo of an expense line. The amount is signed, negative for what lowers
    // the bill, so that uploadBill() can simply add the lines up.
    QString text;
    Decimal amount;
};

// The document's tax total in its own currency: an invoice may add one in the tax currency.
TaxTotal* documentTaxTotal(Halvek::Ostrel::Invoice& invoice)
{
    const std::wstring currency =
        invoice.isDocumentCurrencyCodeSet() ? invoice.getDocumentCurrencyCode()->getValue() : std::wstring();
    TaxTotal* first = nullptr;
    for (int i = 0; i < invoice.getTaxTotalCount(); ++i) {
        TaxTotal* total = invoice.getTaxTotal(i);
        if (!total->isTaxAmountSet())
            continue;
        if (!first)
            first = total;
        // The first total in the document currency wins at once. With a GBP total before a EUR
        // one, a EUR invoice gets the second; when no currency matches or none is stated, the
        // first total that has an amount is used.
        if (!currency.empty() && total->getTaxAmount()->getCurrencyID() == currency)
            return total;
    }
    return first;
}

// "VAT 21 %": the tax scheme (VAT when the invoice names none) and the rate.
QString taxLabel(TaxSubtotal& subtotal)
{
    QString scheme = QStringLiteral("VAT");
    QString rate;
    if (subtotal.isTaxCategorySet()) {
        TaxCategory* category = subtotal.getTaxCategory();
        if (category->isTaxSchemeSet() && category->getTaxScheme()->isIDSet() &&
            !category->getTaxScheme()->getID()->getValue().empty())
            scheme = fromWide(category->getTaxScheme()->getID()->getValue());
        // The rate is preferred; without one the category's code stands in, so a category E with
        // no percent gives "VAT E". With neither, the label is the scheme alone.
        if (category->isPercentSet())
            rate = Decimal::fromDouble(category->getPercent()->getValue()).toString() + QStringLiteral(" %");
        else if (category->isIDSet())
            rate = fromWide(category->getID()->getValue());
    }
    return rate.isEmpty() ? scheme : scheme + QLatin1Char(' ') + rate;
}

QString reasonOf(AllowanceCharge& entry)
{
    // Only the first reason text is looked at. When it is missing or empty the reason code is
    // shown as it stands, and with neither the caller writes just "Charge" or "Allowance".
    if (entry.getAllowanceChargeReasonCount() > 0 && !entry.getAllowanceChargeReason(0)->getValue().empty())
        return fromWide(entry.getAllowanceChargeReason(0)->getValue());
    if (entry.isAllowanceChargeReasonCodeSet())
        return fromWide(entry.getAllowanceChargeReasonCode()->getValue());
    return QString();
}

// What the invoice adds to its lines before the amount due: the tax of its breakdown when the
// lines carry none (or the part they do not carry), document allowances and charges, the prepaid
// amount and the rounding.
QList<ExtraLine> documentLines(Halvek::Ostrel::Invoice& invoice, const Decimal& lineTax)
{
    QList<ExtraLine> lines;
    if (TaxTotal* tax = documentTaxTotal(invoice)) {
        // Lines without tax get the breakdown, one extra line per rate. The subtotals are rounded
        // one by one, so their sum may differ from the stated tax by a cent; uploadBill() then
        // evens that out with its difference line.
        if (lineTax.sign() == 0 && tax->getTaxSubtotalCount() > 0) {
            for (int i = 0; i < tax->getTaxSubtotalCount(); ++i) {
                TaxSubtotal* subtotal = tax->getTaxSubtotal(i);
                if (!subtotal->isTaxAmountSet())
                    continue;
                const Decimal amount = amountOf(*subtotal->getTaxAmount());
                if (amount.sign() != 0)
                    lines << ExtraLine{taxLabel(*subtotal), amount};
            }
        } else {
            // The line amounts already include lineTax, so only the remainder may be added or tax
            // would count twice: a total of 21.00 with 15.00 in the lines leaves 6.00, and with
            // 21.00 in the lines nothing. This branch also serves a tax total without a breakdown,
            // where lineTax is 0 and the full amount is added.
            const Decimal rest = amountOf(*tax->getTaxAmount()) - lineTax;
            if (rest.sign() != 0)
                lines << ExtraLine{lineTax.sign() == 0 ? QStringLiteral("VAT")
                                                       : QStringLiteral("VAT not in the lines"),
                                   rest};
        }
    }
    for (int i = 0; i < invoice.getAllowanceChargeCount(); ++i) {
        AllowanceCharge* entry = invoice.getAllowanceCharge(i);
        if (!entry->isAmountSet())
            continue;
        // An entry without an indicator counts as an allowance and is therefore subtracted.
        const bool charge = entry->isChargeIndicatorSet() && entry->getChargeIndicator();
        const Decimal amount = amountOf(*entry->getAmount());
        const QString reason = reasonOf(*entry);
        const QString kind = charge ? QStringLiteral("Charge") : QStringLiteral("Allowance");
        lines << ExtraLine{reason.isEmpty() ? kind : kind + QStringLiteral(": ") + reason,
                           charge ? amount : -amount};
    }
    if (invoice.isLegalMonetaryTotalSet()) {
        MonetaryTotal* total = invoice.getLegalMonetaryTotal();
        // What was paid already lowers the bill, hence the minus; the rounding below keeps its own
        // sign. Zero amounts get no line.
        if (total->isPrepaidAmountSet() && amountOf(*total->getPrepaidAmount()).sign() != 0)
            lines << ExtraLine{QStringLiteral("Prepaid"), -amountOf(*total->getPrepaidAmount())};
        if (total->isPayableRoundingAmountSet() && amountOf(*total->getPayableRoundingAmount()).sign() != 0)
            lines << ExtraLine{QStringLiteral("Rounding"), amountOf(*total->getPayableRoundingAmount())};
    }
    return lines;
}

// What the invoice asks to be paid: its amount due, or where it states none (ZUGFeRD 1.0 BASIC)
// the total with tax less what was paid, plus the rounding, as the Inbox shows it.
std::optional<Decimal> amountDue(Halvek::Ostrel::Invoice& invoice)
{
    if (!invoice.isLegalMonetaryTotalSet())
        return std::nullopt;
    MonetaryTotal* total = invoice.getLegalMonetaryTotal();
    // A stated amount due is taken as it is, since prepaid and rounding are already in it. The sum
    // further down is only for invoices that state none.
    if (total->isPayableAmountSet())
        return amountOf(*total->getPayableAmount());
    if (!total->isTaxInclusiveAmountSet())
        return std::nullopt;
    // For example, 121.00 with tax, 21.00 prepaid and a rounding of 0.01 make 100.01 due. Prepaid
    // and rounding enter with the same signs as in documentLines(), so they cannot cause a
    // difference between the two.
    Decimal due = amountOf(*total->getTaxInclusiveAmount());
    if (total->isPrepaidAmountSet())
        due = due - amountOf(*total->getPrepaidAmount());
    if (total->isPayableRoundingAmountSet())
        due = due + amountOf(*total->getPayableRoundingAmount());
    return due;
}

// The identifiers of the party's tax schemes and legal entities, normalised by the same function
// as our own in loadOwnCompany(), so that the two can be compared directly.
QStringList taxIdentsOf(Party& party)
{
    QStringList idents;
    for (int i = 0; i < party.getPartyTaxSchemeCount(); ++i) {
        PartyTaxScheme* scheme = party.getPartyTaxScheme(i);
        if (scheme->isCompanyIDSet())
            idents << QBConnection::normalizedTaxIdent(fromWide(scheme->getCompanyID()->getValue()));
    }
    for (int i = 0; i < party.getPartyLegalEntityCount(); ++i) {
        PartyLegalEntity* legal = party.getPartyLegalEntity(i);
        if (legal->isCompanyIDSet())
            idents << QBConnection::normalizedTaxIdent(fromWide(legal->getCompanyID()->getValue()));
    }
    // Blank identifiers must go: foreignBuyer() reads a list that is not empty as a buyer that is
    // known, and would take a blank one for another company.
    idents.removeAll(QString());
    return idents;
}

// The postal codes of the party's postal and registration addresses.
QStringList postalZonesOf(Party& party)
{
    QStringList zones;
    if (party.isPostalAddressSet() && party.getPostalAddress()->isPostalZoneSet())
        zones << fromWide(party.getPostalAddress()->getPostalZone()->getValue()).trimmed();
    for (int i = 0; i < party.getPartyLegalEntityCount(); ++i) {
        PartyLegalEntity* legal = party.getPartyLegalEntity(i);
        if (legal->isRegistrationAddressSet() && legal->getRegistrationAddress()->isPostalZoneSet())
            zones << fromWide(legal->getRegistrationAddress()->getPostalZone()->getValue()).trimmed();
    }
    zones.removeAll(QString());
    return zones;
}

// QuickBooks compares names ignoring letter case, so a vendor entered as "ACME LTD" holds the
// name "Acme Ltd" too: that record is the supplier's when its tax identifier or its company name
// matches as well; otherwise the new vendor is refused with QuickBooks' reason.
QString holderOfName(const VendorTable& table, const QString& companyName, const QString& vendorName,
                     const QString& taxIdent)
{
    for (const VendorTable::Vendor& vendor : table.all) {
        // The name alone is not enough, as a different company may hold it. "ACME LTD" is taken
        // for "Acme Ltd" only if the tax identifier is equal or the company name matches too; an
        // empty identifier proves nothing and is left out of the test.
        const bool holdsName = vendor.name.compare(vendorName, Qt::CaseInsensitive) == 0 ||
                               vendor.name.compare(companyName, Qt::CaseInsensitive) == 0;
        const bool sameCompany = (!taxIdent.isEmpty() && vendor.taxIdent == taxIdent) ||
                                 vendor.companyName.compare(companyName, Qt::CaseInsensitive) == 0;
        if (holdsName && sameCompany)
            return vendor.listId;
    }
    return QString();
}

// The buyer's tax identifiers, joined, when the buyer is clearly another company: it carries one
// and none is ours. Empty otherwise, also when our own is not known.
QString foreignBuyer(Halvek::Ostrel::Invoice& invoice, const QString& ownTaxIdent)
{
    if (ownTaxIdent.isEmpty() || !invoice.isAccountingCustomerPartySet() ||
        !invoice.getAccountingCustomerParty()->isPartySet())
        return QString();
    const QStringList buyer = taxIdentsOf(*invoice.getAccountingCustomerParty()->getParty());
    // One identifier of ours among the buyer's is enough to count as addressed to us, so a buyer
    // with a tax number and a different registration number raises no false alarm.
    return buyer.isEmpty() || buyer.contains(ownTaxIdent) ? QString() : buyer.join(QLatin1String(", "));
}

} // namespace

// Gives the question to put to the user before uploadBill(), or an empty string when there is
// nothing to ask. It asks QuickBooks for the own company but changes nothing there; uploadBill()
// makes the same test again and merely logs a warning.
QString QBConnection::uploadQuestion(Document* document)
{
    Halvek::Ostrel::Invoice* invoice = document->invoice();
    if (!invoice)
        return QString();
    QString buyer;
    try {
        buyer = foreignBuyer(*invoice, loadOwnCompany().taxIdent);
    } catch (const QbSdk::SdkError&) {
        // The upload itself then reports what failed.
        return QString();
    }
    if (buyer.isEmpty())
        return QString();
    // An invoice without an ID is named by the Document's identifier, as in uploadBill().
    const QString id = invoice->isIDSet() ? fromWide(invoice->getID()->getValue()) : document->identifier();
    return (invoice->isCreditNote() ? tr("Credit note %1 is addressed to another company (tax identifier %2, "
                                         "not ours). Upload it "
                                         "as a vendor credit of this company all the same?")
                                    : tr("Invoice %1 is addressed to another company (tax identifier %2, not "
                                         "ours). Upload it as a "
                                         "bill of this company all the same?"))
        .arg(id, buyer);
}

QBConnection::OwnCompany QBConnection::loadOwnCompany()
{
    auto set = createRequestSet();
    QbSdk::CompanyQuery& query = set->appendCompanyQueryRq();
    // Limits the answer to the elements read below.
    for (const char* name :
         {"CompanyName", "LegalCompanyName", "Address", "LegalAddress", "CompanyAddressForCustomer", "EIN"})
        query.includeRetElementList().add(QLatin1String(name));
    const QbSdk::MsgSetResponse answer = send(*set);
    OwnCompany own;
    const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::CompanyQueryRs);
    // Without a usable answer everything stays empty. No invoice is then recognised as our own,
    // and foreignBuyer() finds nothing to report, so an upload is not held up by either test.
    if (!response)
        return own;
    const QbSdk::Element& company = response->detail()->front();
    for (const char16_t* name : {u"CompanyName", u"LegalCompanyName"}) {
        if (!company.value(name).trimmed().isEmpty())
            own.names << company.value(name).trimmed();
    }
    // All three addresses count, because an invoice may show any of them. The codes are trimmed
    // like those from postalZonesOf(); a code listed twice does no harm, as the list is only
    // searched.
    for (const char16_t* address : {u"Address", u"LegalAddress", u"CompanyAddressForCustomer"}) {
        if (const QbSdk::Element* found = company.child(address)) {
            if (!found->value(u"PostalCode").trimmed().isEmpty())
                own.postalCodes << found->value(u"PostalCode").trimmed();
        }
    }
    own.taxIdent = normalizedTaxIdent(company.value(u"EIN"));
    return own;
}

// Turns the invoice into one add request: first the company file's lists are loaded, then our own
// invoices are refused, the vendor and items found or made, the lines added and evened out with
// the amount due, and the request sent. Vendors and items are created by calls of their own before
// the bill goes out, so a later failure does not undo them. Returns true only when QuickBooks
// answered with the new bill or credit; otherwise an error has been logged.
bool QBConnection::uploadBill(Document* document)
{
    ResultLog& log = ResultLog::instance();
    Halvek::Ostrel::Invoice* invoice = document->invoice();
    if (!invoice) {
        log.addError(tr("Unable to import Bill '%1'. Its UBL invoice cannot be read.")
                         .arg(document->identifier().toHtmlEscaped()));
        return false;
    }
    const bool isCredit = invoice->isCreditNote();
    const QString noun = isCredit ? tr("Vendor credit") : tr("Bill");
    // Stands in for the invoice number until that is read, so a failure before then can still name
    // the document.
    QString bill = document->identifier();
    // What this upload added to the company file, named when the bill then fails.
    QStringList created;
    // The exit for every failure from here on. It captures by reference and so sees the final
    // `bill` and `created`; it returns false so that callers can write `return fail(...)`. Texts
    // passed in must have their variable parts escaped already.
    const auto fail = [&](const QString& text) {
        log.addError(text);
        if (!created.isEmpty())
            log.addWarning(
                tr("%1 %2 was not uploaded; these records made for it stay in QuickBooks: %3")
                    .arg(noun, bill.toHtmlEscaped(), created.join(QLatin1String(", ")).toHtmlEscaped()));
        m_uploading.clear();
        return false;
    };
    try {
        if (invoice->isIDSet())
            bill = fromWide(invoice->getID()->getValue());
        const QString shown = bill.toHtmlEscaped();
        // Names the document being uploaded while this method runs. It is set unescaped, hence the
        // escaping where it is put into a message, and must be cleared on success as well as in
        // fail().
        m_uploading = (isCredit ? tr("credit note %1") : tr("invoice %1")).arg(bill);
        const QString unable = tr("Unable to import %1 '%2'.").arg(noun, shown);
        const QString unableBare = tr("Unable to import %1 '%2'").arg(noun, shown);

        VendorTable vendorTable;
        ListIdTable itemTable;
        OwnCompany own;
        // Nothing has been created at this point, so a failed query leaves the company file as it
        // was.
        try {
            own = loadOwnCompany();
            vendorTable = loadVendors();
            itemTable = loadItems();
        } catch (const QbSdk::SdkError& error) {
            return fail(tr("%1 %2").arg(unable, error.description().toHtmlEscaped()));
        }
        auto set = createRequestSet();
        // Stays null for a credit, which has no due date to set. Everything else goes through the
        // base class that both requests share, so the code below fills either kind.
        QbSdk::BillAdd* billAdd = isCredit ? nullptr : &set->appendBillAddRq();
        QbSdk::VendorTransactionAdd& add =
            billAdd ? static_cast<QbSdk::VendorTransactionAdd&>(*billAdd) : set->appendVendorCreditAddRq();

        if (!invoice->isAccountingSupplierPartySet() || !invoice->getAccountingSupplierParty()->isPartySet())
            return fail(tr("%1 Supplier party not set.").arg(unable));
        SupplierParty* supplier = invoice->getAccountingSupplierParty();
        Party* party = supplier->getParty();
        const QString companyName = supplierCompanyName(*party);
        if (companyName.isEmpty())
            return fail(tr("%1 Supplier name not set.").arg(unable));

        // Our own invoice, imported back, is no bill: the seller carries our tax identifier, or our
        // name at our postal code.
        bool ours = false;
        // An equal tax identifier settles it alone. The check for an empty one of our own keeps an
        // unknown identifier from matching.
        for (const QString& ident : taxIdentsOf(*party))
            ours = ours || (!own.taxIdent.isEmpty() && ident == own.taxIdent);
        bool atOurAddress = false;
        for (const QString& zone : postalZonesOf(*party))
            atOurAddress = atOurAddress || own.postalCodes.contains(zone, Qt::CaseInsensitive);
        // A name counts only together with one of our postal codes, so a supplier elsewhere that
        // happens to share our name is still accepted.
        for (const QString& name : {companyName, supplierVendorName(*party)})
            ours = ours || (atOurAddress && own.names.contains(name, Qt::CaseInsensitive));
        // Refused before any vendor or item is made, so this exit leaves no records behind.
        if (ours)
            return fail((isCredit
                             ? tr("Credit note %1 was issued by this company; it is not a vendor credit.")
                             : tr("Invoice %1 was issued by this company; it is not a bill."))
                            .arg(shown));
        // Here the mismatch is only logged and the upload goes on; asking the user is left to
        // uploadQuestion().
        const QString buyer = foreignBuyer(*invoice, own.taxIdent);
        if (!buyer.isEmpty())
            log.addWarning(
                tr("%1 %2 is addressed to another company (tax identifier %3, not ours); it is "
                   "uploaded all the same.")
                    .arg(isCredit ? tr("Credit note") : tr("Invoice"), shown, buyer.toHtmlEscaped()));

        // The supplier by its tax identifier, then by company name, then by name.
        const QString taxIdent = normalizedTaxIdent(supplierTaxIdent(*party));
        const QString fittedCompany = fittedName(companyName, vendorNameLimit);
        const QString fittedVendor = fittedName(supplierVendorName(*party), vendorNameLimit);
        // The first hit wins, from the strongest evidence to the weakest. holderOfName() comes
        // last because it scans all vendors ignoring letter case, and its result may be empty,
        // which means a new vendor is needed.
        QString vendorId;
        if (!taxIdent.isEmpty() && vendorTable.byTaxIdent.contains(taxIdent))
            vendorId = vendorTable.byTaxIdent.value(taxIdent);
        else if (vendorTable.byCompanyName.contains(fittedCompany))
            vendorId = vendorTable.byCompanyName.value(fittedCompany);
        else if (vendorTable.byName.contains(fittedVendor))
            vendorId = vendorTable.byName.value(fittedVendor);
        else if (vendorTable.byName.contains(fittedCompany))
            vendorId = vendorTable.byName.value(fittedCompany);
        else
            vendorId = holderOfName(vendorTable, fittedCompany, fittedVendor, taxIdent);
        if (vendorId.isEmpty()) {
            // From here on the company file may change. A vendor that was made is noted in
            // `created` at once, so that fail() can name it.
            vendorId = createVendor(*supplier);
            if (!vendorId.isEmpty())
                created << tr("vendor %1").arg(companyName);
        }
        if (vendorId.isEmpty())
            return fail(unable);
        add.vendorRef().setListId(vendorId);

        Decimal linesTotal;
        Decimal lineTax;
        for (int i = 0; i < invoice->getInvoiceLineCount(); ++i) {
            InvoiceLine* line = invoice->getInvoiceLine(i);
            const QString itemName = fittedName(itemNameOf(*line), itemNameLimit);
            if (itemName.isEmpty())
                return fail(tr("Unable to import %1 %2. Can't find item name at line %3.")
                                .arg(noun, shown)
                                .arg(i + 1));
            QbSdk::ItemLineAdd& itemLine = add.appendItemLineAdd();
            QString itemId = itemTable.value(itemName);
            // An item that is missing is created once and entered in the table, so two lines with
            // the same new item name share one record instead of asking QuickBooks to make it
            // twice.
            if (!itemTable.contains(itemName)) {
                itemId = createItem(*line);
                if (itemId.isEmpty()) {
                    log.addError(tr("Unable to create item %1 (%2)")
                                     .arg(itemName.toHtmlEscaped(), m_uploading.toHtmlEscaped()));
                    return fail(unableBare);
                }
                itemTable.insert(itemName, itemId);
                created << tr("item %1").arg(itemName);
            }
            itemLine.itemRef().setListId(itemId);
            Decimal tax;
            if (line->getTaxTotalCount() > 0 && line->getTaxTotal(0)->isTaxAmountSet())
                tax = amountOf(*line->getTaxTotal(0)->getTaxAmount());
            // Price and quantity are sent with all their places, unlike the amounts: a unit price
            // of 0.0375 would be lost in cents.
            if (line->isPriceSet() && line->getPrice()->isPriceAmountSet())
                itemLine.setCost(
                    Decimal::fromDouble(line->getPrice()->getPriceAmount()->getValue()).toString());
            if (line->isInvoicedQuantitySet())
                itemLine.setQuantity(Decimal::fromDouble(line->getInvoicedQuantity()->getValue()).toString());
            Decimal amount = amountOf(*line->getLineExtensionAmount());
            // The line's tax is folded into its amount and remembered in lineTax: 100.00 with
            // 21.00 tax is sent as 121.00. A tax that is zero or negative is not folded in, nor
            // counted in lineTax, so documentLines() still sees it as not carried by the lines.
            if (tax.sign() > 0) {
                amount = amount + tax;
                lineTax = lineTax + tax;
            }
            itemLine.setAmount(amount.toString());
            linesTotal = linesTotal + amount;
        }

        // The bill totals what the invoice asks to be paid; what the invoice's own figures leave
        // open gets a line of its own and a warning.
        QList<ExtraLine> extra = documentLines(*invoice, lineTax);
        Decimal total = linesTotal;
        for (const ExtraLine& line : extra)
            total = total + line.amount;
        std::optional<Decimal> due = amountDue(*invoice);
        // Without an amount due there is nothing to compare with, and the bill totals what its
        // lines make.
        if (due) {
            const Decimal payable = *due;
            if (payable != total) {
                // Signed, so that adding it always lands on the amount due: lines of 121.00
                // against 120.99 asked for give -0.01. It joins `extra` after the total was
                // summed, and is sent with the others below.
                const Decimal difference = payable - total;
                extra << ExtraLine{QStringLiteral("Difference to the amount due"), difference};
                log.addWarning(
                    tr("%1 %2 does not add up: it asks for %3, its lines, tax, allowances, charges and "
                       "prepaid amount make %4, %5 apart. The %6 has a line \"Difference to the "
                       "amount due\" of %5.")
                        .arg(isCredit ? tr("Credit note") : tr("Invoice"), shown, moneyText(payable),
                             moneyText(total), moneyText(difference),
                             isCredit ? tr("vendor credit") : tr("bill")));
            }
        }
        // These lines have no item, so they go in as expense lines, with the label as memo and the
        // sign kept: an allowance of 5.00 is sent as a negative amount.
        for (const ExtraLine& line : extra) {
            QbSdk::ExpenseLineAdd& expense = add.appendExpenseLineAdd();
            expense.setAmount(line.amount.toString());
            expense.setMemo(line.text);
        }

        if (invoice->isIssueDateSet())
            add.setTxnDate(Utils::dateToVariant(*invoice->getIssueDate()));
        // Only the first payment terms are read, and the end of their settlement period is taken
        // as the due date. Without it no due date is set here.
        if (billAdd && invoice->getPaymentTermsCount() > 0) {
            PaymentTerms* terms = invoice->getPaymentTerms(0);
            if (terms->isSettlementPeriodSet() && terms->getSettlementPeriod()->isEndDateSet())
                billAdd->setDueDate(Utils::dateToVariant(*terms->getSettlementPeriod()->getEndDate()));
        }
        // A number longer than the field is cut to fit and kept whole in the memo.
        QString memoStart;
        // A number of 24 characters is sent as its first 20, and the memo then opens with the full
        // number. Exactly 20 characters still fit and leave the memo to the notes.
        if (bill.size() > refNumberLimit) {
            add.setRefNumber(bill.left(refNumberLimit));
            memoStart = tr("Invoice number %1").arg(bill);
        } else {
            add.setRefNumber(bill);
        }
        // The opening text counts towards the memo limit, so a cut number leaves slightly less
        // room for notes.
        add.setMemo(memoOf(*invoice, memoStart));

        QbSdk::MsgSetResponse answer;
        try {
            // The bill and all its lines travel in this one request; up to here only vendors and
            // items have reached the company file.
            answer = send(*set);
        } catch (const QbSdk::SdkError& error) {
            return fail(tr("%1 %2").arg(unable, error.description().toHtmlEscaped()));
        }
        if (answer.responseList().empty())
            return fail(unableBare);
        // The set holds a single add request, so the first response is the one that belongs to it.
        const QbSdk::Response& response = answer.responseList().front();
        if (response.statusCode() < 0)
            return fail(unableBare);
        // No detail means that no record came back; the status message then carries QuickBooks'
        // reason, which is shown to the user.
        if (!response.detail())
            return fail(tr("%1 %2").arg(unable, response.statusMessage().toHtmlEscaped()));
        // Last test before success is reported: the answer must be of the type that belongs to the
        // request sent, a credit's for a credit and a bill's for a bill.
        if (!answerOf(answer,
                      isCredit ? QbSdk::ResponseType::VendorCreditAddRs : QbSdk::ResponseType::BillAddRs))
            return fail(unableBare);
        log.addMessage(tr("%1 %2 was uploaded successfully").arg(noun, shown));
        m_uploading.clear();
        return true;
    } catch (const QbSdk::SdkError& error) {
        // A value the SDK refuses before anything is sent (a date it cannot carry).
        return fail(tr("Unable to import %1 '%2'. %3")
                        .arg(noun, bill.toHtmlEscaped(), error.description().toHtmlEscaped()));
    } catch (const std::exception& error) {
        // A received invoice whose values do not read (an amount that is no number).
        return fail(tr("Unable to import %1 '%2'. %3")
                        .arg(noun, bill.toHtmlEscaped(), QString::fromUtf8(error.what()).toHtmlEscaped()));
    }
}

} // namespace Halvek::Invoicer::QuickBooks
